#pragma once
// AudioController: the scene's keyed sounds. One per scene that plays sound
// (a per-scene singleton: Singleton<AudioController>::Instance() is none in
// a scene without one); it holds the AudioClipActivators of its subtree and
// plays, queues or stops them by key through the sound manager.
// Not persistent: it dies with its scene, while music it started plays on
// (the sound manager is persistent).
// A key it lacks throws eng::MissingKeyError naming the key (contained at the
// caller's handler boundary). Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "eng/scene/object.h"
#include "game/audio/audio_clip_activator.h"
#include "game/core/singleton.h"

namespace nautilo {

class AudioController : public Singleton<AudioController> {
public:
  AudioController() { wantsUpdates_ = false; }

  // Plays the key's clip; a Music key also becomes the sound manager's bgmKey.
  // Returns the clip played (callers that wait for its end read its length).
  AudioClipPtr PlayClipByKey(const std::string& activatorKey);
  // For components whose sound must never stop what they do: plays the key
  // through the scene's controller; a scene without one, or a key it lacks,
  // is logged as an error naming `callerType` and the caller's object.
  // Returns the clip played, nullptr when nothing was.
  static AudioClipPtr PlayClipByKeyFor(const eng::Component& caller, std::string_view callerType,
                                       const std::string& activatorKey);
  void AppendClipByKey(const std::string& activatorKey);
  void StopClipByKey(const std::string& activatorKey);
  // The first activator with this key, or nullptr.
  AudioClipActivator* GetClipByKey(const std::string& activatorKey) const;
  // The key of the music last started through a controller (empty: none).
  std::string CurrentBGMKey() const;

  void StopBGM();
  void StopAllClips();
  void PauseBGM();
  void PauseAllClips();
  void ResumeBGM();
  void ResumeAllClips();

  // The collected activators, in tree order as built.
  const std::vector<eng::Handle<AudioClipActivator>>& AudioClips() const { return audioClips; }
  // Adds an activator created under the controller after the controller
  // itself (the activator does this on creation); a known one is skipped.
  void AddActivator(AudioClipActivator* activator);

protected:
  void OnCreate() override;

private:
  // Throws MissingKeyError when the key is not here.
  AudioClipActivator& RequireClip(const std::string& activatorKey) const;

  std::vector<eng::Handle<AudioClipActivator>> audioClips;
};

}  // namespace nautilo
