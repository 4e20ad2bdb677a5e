/*
 * Installs one audio service per process: the constructor builds a mixer, attaches a device that
 * pulls from it, then publishes itself through g_current. Sources compare the service's serial
 * with their own to detect a replacement. Update must be called regularly, since it drives the
 * device and releases the clips of finished voices.
 */
#include "eng/audio/audio.h"

#include "audio/missing_audio_warning.h"
#include "eng/audio/null_audio_device.h"
#include "eng/core/error.h"
#include "eng/core/log.h"

namespace eng {
namespace {
Audio* g_current = nullptr;
uint32_t g_nextSerial = 1;
bool g_missingWarningArmed = true;
}  // namespace

namespace audio_detail {
bool TakeMissingAudioWarning() {
  bool armed = g_missingWarningArmed;
  g_missingWarningArmed = false;
  return armed;
}
void ArmMissingAudioWarning() { g_missingWarningArmed = true; }
}  // namespace audio_detail

Audio::Audio(const AudioSettings& settings) {
  if (g_current) throw ArgumentError("an Audio service is already installed; destroy it before making another");
  mixer_ = std::make_unique<Mixer>(kAudioSampleRate, settings.voices);
  mixer_->set_masterVolume(settings.masterVolume);
  if (settings.device == AudioDeviceKind::Sdl) {
    try {
      device_ = OpenSdlAudioDevice(*mixer_, settings.bufferFrames);
    } catch (const ArgumentError&) {
      throw;  // bad settings are the caller's to fix, not a missing sound card
    } catch (const Error& e) {
      if (!settings.fallbackToNull) throw;
      Log::Warning(std::string("Audio: ") + e.what() + "; sound is off (null device)");
    }
  }
  // Reached with no device both when another kind was asked for and when opening the SDL device
  // failed with fallback on.
  if (!device_) {
    auto null = std::make_unique<NullAudioDevice>(*mixer_, settings.clock);
    nullDevice_ = null.get();
    device_ = std::move(null);
  }
  serial_ = g_nextSerial++;
  // Published last, so a constructor that throws leaves no service installed.
  g_current = this;
  audio_detail::ArmMissingAudioWarning();
}

Audio::~Audio() {
  // The device was built on *mixer_, so it goes before the mixer is emptied.
  device_.reset();
  mixer_->StopAll();
  if (g_current == this) g_current = nullptr;
  audio_detail::ArmMissingAudioWarning();
}

Audio* Audio::Current() { return g_current; }

void Audio::Update() {
  device_->Update();
  mixer_->ReleaseFinished();
}

}  // namespace eng
