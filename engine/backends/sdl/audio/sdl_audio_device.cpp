#include "eng/audio/sdl_audio_device.h"

#include <SDL.h>

#include <string>

#include "eng/audio/mixer.h"
#include "eng/core/error.h"

namespace eng {
namespace {

class SdlAudioDevice final : public AudioDevice {
public:
  SdlAudioDevice(Mixer& mixer, int bufferFrames) : mixer_(mixer) {
    if (bufferFrames < 64 || bufferFrames > 8192 || (bufferFrames & (bufferFrames - 1)) != 0)
      throw ArgumentError("audio buffer of " + std::to_string(bufferFrames) +
                          " frames: use a power of two from 64 to 8192");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw Error(std::string("cannot start SDL audio: ") + SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioDevice::Fill;
    want.userdata = this;
    // No allowed changes: SDL converts from our format to the hardware's, so
    // the callback always gets exactly the float stereo frames it mixes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, 0);
    if (device_ == 0) {
      std::string reason = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw Error("cannot open an audio output: " + reason);
    }
    SDL_PauseAudioDevice(device_, 0);
  }

  ~SdlAudioDevice() override {
    // Closing joins the audio thread, so no callback can run after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "sdl"; }
  void Update() override {}

  // A Play lands in the mixer at once; it is heard once the callback has
  // mixed it (at most one buffer period away) and the buffer ahead of it has
  // played (one more period). The platform mixer's own buffering comes on top
  // and is not visible from here.
  double latencySeconds() const override { return 2.0 * have_.samples / static_cast<double>(have_.freq); }

private:
  static void SDLCALL Fill(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // SDL hands out its own aligned buffers; we asked for float stereo.
    self->mixer_.Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
  }

  Mixer& mixer_;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec have_{};
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(Mixer& mixer, int bufferFrames) {
  return std::make_unique<SdlAudioDevice>(mixer, bufferFrames);
}

}  // namespace eng
