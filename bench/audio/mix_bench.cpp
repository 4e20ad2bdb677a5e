// Cost of mixing many voices, as a real-time factor: seconds of sound mixed
// per second of CPU ("rtf" counter; 100 means mixing takes 1% of a core).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "eng/audio/mixer.h"

namespace {

constexpr int kBlock = 512;  // the SDL device's buffer

// Half the voices stereo, half mono, at assorted volumes, all looping so the
// count stays constant while the benchmark runs.
void FillMixer(eng::Mixer& mixer, int voices) {
  for (int v = 0; v < voices; ++v) {
    const int channels = v % 2 ? 2 : 1;
    const int frames = eng::kAudioSampleRate + 997 * v;  // about a second, not aligned to blocks
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<int16_t>(12000 * std::sin(0.01 * static_cast<double>(i) * (v + 1)));
    auto clip = eng::AudioClip::FromSamples("tone", channels, eng::kAudioSampleRate, std::move(samples));
    mixer.Play(clip, {.volume = 0.3f + 0.02f * static_cast<float>(v), .loop = true});
  }
}

void BM_Mix(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  eng::Mixer mixer(eng::kAudioSampleRate, 64);
  FillMixer(mixer, voices);
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    mixer.Mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double audioSeconds = static_cast<double>(state.iterations()) * kBlock / eng::kAudioSampleRate;
  state.counters["rtf"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
  state.counters["voices"] = mixer.liveVoices();
}
BENCHMARK(BM_Mix)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
