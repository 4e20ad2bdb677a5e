// Our mixer beside SDL_mixer on one workload, in one run: 32 looping voices
// (half mono, half stereo clips, at assorted volumes) mixed in 512-frame
// blocks of float stereo at 44.1 kHz, the way the SDL device pulls them.
//
// SDL_mixer mixes on SDL's audio thread and has no offline render, so it runs
// on SDL's "disk" driver writing to /dev/null with no delay between blocks,
// and a post-mix hook reads that thread's CPU clock after each block. Ours is
// timed the same way (thread CPU time per block) on the main thread. Rounds
// alternate between the two; SDL's device is opened for its rounds only.
// Prints µs per block (median over all blocks of all rounds), the real-time
// factor, and the ratio.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "eng/audio/audio_clip.h"
#include "eng/audio/mixer.h"

namespace {

constexpr int kBlock = 512;
constexpr int kVoices = 32;
constexpr int kBlocksPerRound = 2000;
constexpr int kRounds = 7;

int64_t ThreadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// The same tones as bench_audio's BM_Mix: about a second each, not aligned to blocks.
std::vector<int16_t> Tone(int v, int channels) {
  const int frames = eng::kAudioSampleRate + 997 * v;
  std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(12000 * std::sin(0.01 * static_cast<double>(i) * (v + 1)));
  return samples;
}
float VolumeOf(int v) { return 0.3f + 0.02f * static_cast<float>(v); }
int ChannelsOf(int v) { return v % 2 ? 2 : 1; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Ours: per-block thread CPU time.
void OurRound(eng::Mixer& mixer, std::vector<double>& us) {
  std::vector<float> out(2 * kBlock);
  int64_t last = ThreadCpuNs();
  for (int b = 0; b < kBlocksPerRound; ++b) {
    mixer.Mix(out.data(), kBlock);
    const int64_t now = ThreadCpuNs();
    us.push_back(static_cast<double>(now - last) / 1000.0);
    last = now;
  }
  if (!(std::fabs(out[0]) + std::fabs(out[1]) >= 0)) std::abort();
}

// SDL_mixer: the post-mix hook runs on the audio thread after each block.
struct PeerTimes {
  std::vector<double> us;
  int64_t last = -1;
  std::atomic<int> blocks{0};
};

void PostMix(void* user, Uint8*, int) {
  auto* t = static_cast<PeerTimes*>(user);
  const int64_t now = ThreadCpuNs();
  if (t->last >= 0 && t->blocks.load() < kBlocksPerRound) {
    t->us.push_back(static_cast<double>(now - t->last) / 1000.0);
    t->blocks.fetch_add(1);
  }
  t->last = now;
}

bool PeerRound(const std::vector<Mix_Chunk*>& chunks, std::vector<double>& us) {
  if (Mix_OpenAudioDevice(eng::kAudioSampleRate, AUDIO_F32SYS, 2, kBlock, nullptr, 0) != 0) {
    std::fprintf(stderr, "Mix_OpenAudioDevice: %s\n", Mix_GetError());
    return false;
  }
  Mix_AllocateChannels(64);
  PeerTimes times;
  times.us.reserve(kBlocksPerRound);
  for (int v = 0; v < kVoices; ++v) {
    Mix_Volume(v, static_cast<int>(std::lround(VolumeOf(v) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(v, chunks[static_cast<size_t>(v)], -1);
  }
  Mix_SetPostMix(PostMix, &times);
  while (times.blocks.load() < kBlocksPerRound) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  us.insert(us.end(), times.us.begin(), times.us.end());
  return true;
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  SDL_LogSetAllPriority(SDL_NUM_LOG_PRIORITIES);  // the disk driver's banner on every open
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }

  eng::Mixer mixer(eng::kAudioSampleRate, 64);
  // SDL_mixer plays chunks in the device's format, so its copies are float
  // stereo; the samples are the same.
  std::vector<std::vector<float>> peerData;
  std::vector<Mix_Chunk*> chunks;
  for (int v = 0; v < kVoices; ++v) {
    const int channels = ChannelsOf(v);
    std::vector<int16_t> samples = Tone(v, channels);
    std::vector<float> f;
    f.reserve(samples.size() * 2 / static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i) {
      const float x = samples[i] / 32768.0f;
      f.push_back(x);
      if (channels == 1) f.push_back(x);
    }
    peerData.push_back(std::move(f));
    std::vector<float>& d = peerData.back();
    chunks.push_back(
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(d.data()), static_cast<Uint32>(d.size() * sizeof(float))));
    auto clip = eng::AudioClip::FromSamples("tone", channels, eng::kAudioSampleRate, std::move(samples));
    mixer.Play(clip, {.volume = VolumeOf(v), .loop = true});
  }

  std::vector<double> ours, peer;
  for (int r = 0; r < kRounds; ++r) {
    OurRound(mixer, ours);
    if (!PeerRound(chunks, peer)) return 1;
  }
  for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
  SDL_Quit();

  const double a = Median(ours), b = Median(peer);
  const double blockSeconds = double{kBlock} / eng::kAudioSampleRate;
  std::printf("workload: %d looping voices (half mono, half stereo), %d-frame float stereo blocks, %d x %d blocks\n",
              kVoices, kBlock, kRounds, kBlocksPerRound);
  std::printf("%-10s %8.2f us per block  %6.0fx real time\n", "ours", a, blockSeconds * 1e6 / a);
  std::printf("%-10s %8.2f us per block  %6.0fx real time\n", "SDL_mixer", b, blockSeconds * 1e6 / b);
  std::printf("SDL_mixer / ours: %.2f (ours is that many times faster)\n", b / a);
  return 0;
}
