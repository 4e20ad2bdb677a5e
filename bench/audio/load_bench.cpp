// Cost of loading the game's real sounds: every baked WAV under
// $NAUTILO_ASSETS (Sound/ and Voice/), decoded from memory as the game
// decodes them (WAV), and the same sounds encoded to Ogg Vorbis once at
// start-up (quality 0.4, as sounds ship) and decoded again. Disk reads are
// not timed. Counters: "rtf" is seconds of sound decoded per CPU second,
// "files" the number of sounds per pass.
//   NAUTILO_ASSETS=build/assets build/bench/audio/bench_audio_load
#include <benchmark/benchmark.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eng/audio/audio_clip.h"

namespace {

// One encoded file held in memory. The length in seconds comes from decoding the WAV and is reused
// for its Ogg copy.
struct Sound {
  std::string name;
  std::vector<uint8_t> bytes;
  double seconds = 0;
};

// The two lists run in parallel: the same index is the same sound in both encodings. A non-empty
// error means there is nothing to measure.
struct Corpus {
  std::vector<Sound> wav, ogg;
  std::string error;
};

void Append(std::vector<uint8_t>& out, const unsigned char* p, long n) { out.insert(out.end(), p, p + n); }

// Plain libvorbisenc encoding loop: headers on their own pages, then audio.
std::vector<uint8_t> EncodeOgg(const eng::AudioClip& clip) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A nonzero result means the encoder has no mode for this channel count and rate; the caller
  // then gets an empty vector.
  if (vorbis_encode_init_vbr(&vi, clip.channels(), clip.frequency(), 0.4f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_packet header, comment, code;
  // The three header packets must enter the stream in this order, ahead of any audio.
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  // Flush, unlike pageout below, emits a page even when it is not full. This ends the header pages
  // here, so that audio begins on a fresh page as Vorbis requires.
  while (ogg_stream_flush(&os, &og)) {
    Append(out, og.header, og.header_len);
    Append(out, og.body, og.body_len);
  }
  const auto data = clip.data();
  const int channels = clip.channels();
  const int64_t frames = clip.samples();
  constexpr int64_t kChunk = 4096;
  bool eos = false;
  // Feeds the clip in chunks and drains the encoder after each. With 10000 frames, n is 4096,
  // 4096, 1808 and then 0, and that last round signals the end. The loop runs until the page
  // marked as end of stream is written.
  for (int64_t at = 0; !eos;) {
    const int64_t n = std::min(kChunk, frames - at);
    if (n > 0) {
      // The encoder wants one float array per channel in -1 to 1, while the clip is interleaved
      // 16-bit: in stereo, frame 5's second channel is data[11].
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (int64_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = static_cast<float>(data[static_cast<size_t>((at + i) * channels + c)]) / 32768.0f;
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
    }
    // A chunk may complete several blocks or none, as the encoder keeps samples back until it can
    // size the next block.
    while (!eos && vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (!eos && vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          Append(out, og.header, og.header_len);
          Append(out, og.body, og.body_len);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // Without this, an encoder that yields no final page would keep the loop spinning on empty
    // rounds.
    if (n <= 0 && !eos) break;  // nothing more will come
  }
  // Cleared in reverse order of setup: the block and the analysis state refer to vi, so vi must go
  // last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Loads and encodes everything on the first call and keeps it for the process. Both benchmarks
// call it before their timed loop, so neither the disk nor the encoder is measured.
const Corpus& RealSounds() {
  static const Corpus corpus = [] {
    Corpus c;
    const char* dir = std::getenv("NAUTILO_ASSETS");
    if (!dir || !*dir) {
      c.error = "set NAUTILO_ASSETS to the baked assets (Sound/, Voice/)";
      return c;
    }
    std::vector<std::filesystem::path> files;
    for (const char* sub : {"Sound", "Voice"}) {
      std::error_code ec;
      // The error code keeps a missing folder from throwing: its walk is skipped and the other
      // folder still counts.
      for (auto it = std::filesystem::recursive_directory_iterator(std::filesystem::path(dir) / sub, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".wav") files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes each run decode the sounds in the same order.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      Sound s{f.stem().string(), std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), 0};
      auto clip = eng::AudioClip::LoadBytes(s.bytes, s.name);
      s.seconds = clip->length();
      // The Ogg entry must be built first, because the next line moves the name and bytes out of
      // s.
      c.ogg.push_back({s.name, EncodeOgg(*clip), s.seconds});
      c.wav.push_back(std::move(s));
    }
    if (c.wav.empty()) c.error = std::string("no .wav under ") + dir + "/Sound or /Voice";
    return c;
  }();
  return corpus;
}

// One iteration decodes the whole list once, so times are per pass and not per file.
void LoadAll(benchmark::State& state, const std::vector<Sound>& sounds) {
  if (!RealSounds().error.empty()) {
    state.SkipWithError(RealSounds().error.c_str());
    return;
  }
  double seconds = 0;
  size_t bytes = 0;
  for (const Sound& s : sounds) {
    seconds += s.seconds;
    bytes += s.bytes.size();
  }
  for (auto _ : state)
    for (const Sound& s : sounds) benchmark::DoNotOptimize(eng::AudioClip::LoadBytes(s.bytes, s.name));
  // As a rate, the total is divided by the measured time: 60 seconds of sound, 10 passes and 3 CPU
  // seconds give 200.
  state.counters["rtf"] =
      benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["files"] = static_cast<double>(sounds.size());
  // Counts encoded bytes, which differ between WAV and Ogg for the same sound; compare the two by
  // rtf instead.
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_LoadRealSoundsWav(benchmark::State& state) { LoadAll(state, RealSounds().wav); }
void BM_LoadRealSoundsOgg(benchmark::State& state) { LoadAll(state, RealSounds().ogg); }
BENCHMARK(BM_LoadRealSoundsWav)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRealSoundsOgg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
