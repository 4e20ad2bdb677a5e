#pragma once
// VectorClipController: the playback half of the clip player. Moves the
// VectorClip on the same object through its frames on game time (the time
// scale applies: 0 freezes it), at the asset's frame rate times
// `playbackRate`, forward or backward, once or looping, over the whole clip
// or over a named sequence.
//
// Time is accumulated, so no frame is ever skipped: when several frames pass
// in one engine frame (a fast rate, a slow device) each of them is shown in
// turn and raises its own currentFrameChanged, and each wrap its own
// `rewound`. Events fire inside the animation phase (clips run at order 200).
//   currentFrameChanged (on the VectorClip): every change of the frame number;
//   rewound:  a looping clip went from the end of its range back to the
//             start (once per wrap; after that frame's currentFrameChanged);
//   stopped:  a playing once-clip tried to pass the end of its range (once;
//             the last frame stays shown for one frame's time first).
// Stop(), Rewind() and goto calls raise neither rewound nor stopped.
//
// Not a renderer; without a VectorClip beside it every call does nothing.
// Disabling the controller (or deactivating the object) pauses it where it
// is. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "eng/anim/vector_clip.h"
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {

class GameObject;

enum class ClipPlayMode : uint8_t { Forward = 0, Backward = 1 };
enum class ClipLoopMode : uint8_t { Once = 0, Loop = 1 };

// What an instance of a template inherits (eng/scene/settings.h).
struct VectorClipControllerSettings {
  // Starts playing the first time the controller is enabled.
  bool autoPlay = false;

protected:
  ClipPlayMode playMode_ = ClipPlayMode::Forward;
  ClipLoopMode loopMode_ = ClipLoopMode::Once;
  float playbackRate_ = 1;
  bool playing_ = false;
  std::string sequence_;
  int seqFrom_ = 0, seqTo_ = -1;  // valid while sequence_ is set
};

class VectorClipController : public WithSettings<Component, VectorClipControllerSettings> {
public:
  VectorClipController() { wantsUpdates_ = false; }
  ~VectorClipController() override;

  // The VectorClip on the same object (nullptr when there is none).
  VectorClip* clip() const;

  // Plays from the current frame. A call while playing changes nothing.
  void Play();
  // Rewind() then Play().
  void PlayFromStart();
  // Pauses on the current frame.
  void Stop();
  // Goes to the start of the range in the play direction (its first frame
  // forward, its last frame backward). Playing or not stays as it was.
  void Rewind();
  // Goes to `frame` (clamped to the clip). A frame outside the current
  // sequence clears the sequence.
  void GotoAndStop(int frame);
  void GotoAndPlay(int frame);
  // Passes `frames` frames in the play direction (negative: against it) with
  // the playback rules: each frame raises currentFrameChanged, a looping clip
  // wraps (rewound), a once-clip stops at the end (stopped, if it was playing).
  void Step(int frames = 1);

  // Plays the named sequence of the asset from the start of its range in the
  // play direction; playback then stays inside that range. An unknown name
  // logs an error naming the clip and changes nothing (returns false).
  bool PlaySequence(std::string_view name);
  // Restricts playback to the named range without moving or playing.
  bool SetSequence(std::string_view name);
  // Back to the whole clip.
  void ClearSequence();
  // "" when the whole clip plays.
  const std::string& sequence() const { return sequence_; }
  // The playable range, inclusive (0 and frameCount-1 without a sequence).
  int rangeStart() const;
  int rangeEnd() const;

  int currentFrame() const;
  void set_currentFrame(int frame) { GotoAndStop(frame); }
  int frameCount() const;
  float frameRate() const;
  bool isPlaying() const { return playing_; }

  ClipPlayMode playMode() const { return playMode_; }
  void set_playMode(ClipPlayMode mode) { playMode_ = mode; }
  ClipLoopMode loopMode() const { return loopMode_; }
  void set_loopMode(ClipLoopMode mode) { loopMode_ = mode; }
  // Time scale of this clip (1 = the asset's frame rate). Negative values
  // are refused with a warning (use playMode for direction).
  float playbackRate() const { return playbackRate_; }
  void set_playbackRate(float rate);

  Event<VectorClipController&> rewound{"clip rewound"};
  Event<VectorClipController&> stopped{"clip stopped"};

  // Moves playback by `seconds` of game time (the animation phase calls it;
  // tests may too). Does nothing while stopped.
  void Tick(float seconds);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  enum class PassResult { Moved, Wrapped, Ended, Freed };
  // Moves one frame in `dir` (+1 up, -1 down) under the loop mode.
  PassResult PassFrame(int dir);
  void Control();  // an explicit call: restart the frame timer
  friend class VectorClip;
  void OnClipSwapped(const VectorClip& swapped);
  int Direction() const { return playMode_ == ClipPlayMode::Forward ? 1 : -1; }

  bool autoPlayed_ = false;
  bool registered_ = false;
  double accumulated_ = 0;  // frames owed to playback
  uint64_t epoch_ = 0;      // bumped by explicit calls; a tick stops when it changes
  mutable Handle<VectorClip> clip_;
};

// Adds the clip player (a VectorClip and its controller) to `go`, showing
// `asset` from frame 0. Returns the controller.
VectorClipController* AddClipPlayer(GameObject& go, std::shared_ptr<ClipAsset> asset);
// Removes the clip player's components from `go` (at the end of the frame,
// like every Destroy).
void RemoveClipPlayer(GameObject& go);

}  // namespace eng
