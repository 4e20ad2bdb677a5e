#pragma once
// 16-bit PCM WAV files: writing the synthesiser's output and reading baked
// clips back (tests, level checks). Mono output; the reader mixes any channel
// count down to mono. Plain functions, no state.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace nautilo::synth {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<float> samples;  // mono, -1..1
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

class WavError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Samples are clamped to -1..1 and rounded to 16 bits.
std::vector<uint8_t> EncodeWav16(const std::vector<float>& samples, int sampleRate);
// Writes through a temporary file and renames, so a failed write never leaves
// a truncated file that a build would take as up to date.
void WriteWav16(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

// Throws WavError for anything but a well-formed PCM (8/16/24/32-bit) file.
WavData DecodeWav(const std::vector<uint8_t>& bytes);
WavData ReadWav(const std::filesystem::path& path);

// Largest absolute sample, in dBFS (-inf for silence).
double PeakDb(const std::vector<float>& samples);

}  // namespace nautilo::synth
