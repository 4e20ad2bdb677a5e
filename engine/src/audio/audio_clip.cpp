/*
 * Turns WAV or OGG bytes into 16-bit clips at a requested sample rate. A file is checked and read
 * whole, then goes through the same Decode step as in-memory bytes: detect the format by its magic
 * bytes, decode to floats, resample if the rates differ, and convert to 16-bit. The AudioClip
 * constructor checks the result again, so clips made directly from samples obey the same rules.
 */
#include "eng/audio/audio_clip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "audio/decoded_sound.h"
#include "eng/core/error.h"

namespace eng {
namespace {

// Far beyond any sound of ours; stops a stray huge file from being read whole.
constexpr uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

void CheckRate(int sampleRate) {
  if (sampleRate < audio_detail::kMinFileRate || sampleRate > audio_detail::kMaxFileRate)
    throw ArgumentError("audio sample rate " + std::to_string(sampleRate) + " Hz is out of range (" +
                        std::to_string(audio_detail::kMinFileRate) + " to " +
                        std::to_string(audio_detail::kMaxFileRate) + ")");
}

// The content picks the decoder, not the file extension, so an OGG file named .wav still decodes.
// The rate is checked first, before any decoding work is spent on a request that must fail.
std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, const std::string& errorName, std::string clipName,
                                  int sampleRate) {
  CheckRate(sampleRate);
  audio_detail::DecodedSound sound;
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    sound = audio_detail::DecodeWav(bytes, errorName);
  else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
    sound = audio_detail::DecodeOgg(bytes, errorName);
  else throw ResourceError(errorName, bytes.empty() ? "empty file" : "not a WAV or OGG file");

  // Samples already at the target rate are moved through untouched, which keeps the 16-bit round
  // trip below exact.
  std::vector<float> samples = sound.sampleRate == sampleRate ? std::move(sound.samples)
                                                              : audio_detail::Resample(sound.samples, sound.channels,
                                                                                       sound.sampleRate, sampleRate);
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // Scaling by 32768 makes 16-bit input come back bit-exact; +1.0 is the
    // one value that needs the clamp.
    long v = std::lrint(samples[i] * 32768.0f);
    pcm[i] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
  }
  return std::make_shared<AudioClip>(std::move(clipName), sound.channels, sampleRate, std::move(pcm));
}

}  // namespace

// The checks read data_ because the parameter has been moved from. The channel check must come
// before the modulo, which would otherwise divide by zero. Seven samples in stereo are rejected;
// six give three frames.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> data)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(data)) {
  if (channels != 1 && channels != 2)
    throw ArgumentError("an audio clip has 1 or 2 channels, not " + std::to_string(channels));
  CheckRate(frequency);
  if (data_.size() % static_cast<size_t>(channels) != 0)
    throw ArgumentError("audio clip \"" + name_ + "\": " + std::to_string(data_.size()) +
                        " samples is not a whole number of " + std::to_string(channels) + "-channel frames");
  frames_ = static_cast<int64_t>(data_.size()) / channels;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<int16_t> samples) {
  return std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadBytes(std::span<const uint8_t> bytes, std::string name, int sampleRate) {
  // A copy is needed because Decode takes the error name by reference while name itself is moved
  // into the clip.
  std::string errorName = name;
  return Decode(bytes, errorName, std::move(name), sampleRate);
}

// Each failure becomes a ResourceError carrying the full path. The type and size are checked
// before the buffer is allocated, so a directory or an oversized file costs no memory.
std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, int sampleRate) {
  const std::string shown = file.string();
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) throw ResourceError(shown, "no such file");
  if (!std::filesystem::is_regular_file(status)) throw ResourceError(shown, "not a regular file");
  uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw ResourceError(shown, "cannot read the file size");
  if (size > kMaxFileBytes)
    throw ResourceError(shown, "file too large for a sound (" + std::to_string(size) + " bytes)");

  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ResourceError(shown, "cannot open file");
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read, for example when the file shrank after its size was taken, is an error rather
  // than a clip with a zero-filled tail.
  if (static_cast<size_t>(in.gcount()) != bytes.size()) throw ResourceError(shown, "cannot read file");
  // The clip is named after the bare stem, so sounds/step.ogg becomes "step", while errors show
  // the whole path.
  return Decode(bytes, shown, file.stem().string(), sampleRate);
}

}  // namespace eng
