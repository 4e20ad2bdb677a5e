#pragma once
// The SDL audio device: opens the platform's default output as float32
// stereo at the mixer's rate (SDL converts if the hardware wants something
// else) and fills it from Mixer::Mix on SDL's audio thread.
// The callback holds the mixer's lock only while it mixes one buffer, and it
// neither allocates nor logs. Close the device (destroy it) before the mixer.
#include <memory>

#include "eng/audio/audio_device.h"

namespace eng {

class Mixer;

// 512 frames at 44.1 kHz is 11.6 ms per buffer; see latencySeconds().
inline constexpr int kDefaultAudioBufferFrames = 512;

// Opens and starts the device. Throws eng::Error (with SDL's reason) when no
// output can be opened, so the caller can fall back to the null device.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(Mixer& mixer, int bufferFrames = kDefaultAudioBufferFrames);

}  // namespace eng
