#pragma once
// The "no audio service" warning is given once, not on every Play: a test
// of another module may play hundreds of sounds without a service. It is
// armed again whenever a service comes or goes. Private to eng_audio.
namespace eng::audio_detail {

// True the first time it is called after (re)arming.
bool TakeMissingAudioWarning();
void ArmMissingAudioWarning();

}  // namespace eng::audio_detail
