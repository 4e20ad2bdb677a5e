#pragma once
// AudioDevice: what turns the mixer's output into sound (or, headless, into
// nothing) and so moves the mixer's voices on in real time.
// Two kinds: the SDL device (eng/audio/sdl_audio_device.h), which pulls from
// the mixer on the platform's audio thread, and the null device
// (eng/audio/null_audio_device.h), which advances the mixer on the main
// thread when the frame loop calls Update().
// A device keeps a reference to its mixer: destroy the device first.
namespace eng {

class AudioDevice {
public:
  virtual ~AudioDevice() = default;
  // "sdl" or "null", for logs.
  virtual const char* name() const = 0;
  // Main thread, once per frame (the null device advances the mixer here).
  virtual void Update() = 0;
  // Longest time from a Play call until its first sample leaves the device,
  // as far as this side of the platform can tell.
  virtual double latencySeconds() const = 0;
};

}  // namespace eng
