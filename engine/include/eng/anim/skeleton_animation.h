#pragma once
// SkeletonAnimation: the skeletal runtime's component and renderer. Poses
// the bones of a SkeletonAsset from one animation track (track 0) on game
// time and draws each slot's sprite at its bone, tinted by the skeleton
// colour times the slot's alpha, on its sorting layer and order.
//
// Playback: SetAnimation(0, name, loop). A looped animation repeats and
// raises `completed` at the end of every loop; a once-animation raises it
// once when it reaches its end and then holds its last pose (the track stays
// set but stops playing). `completed` fires inside the animation phase
// (skeletons run at order 300); if several loops pass in one engine frame,
// each raises it. An unknown animation name logs an error naming the
// skeleton and the name and leaves the track as it was.
//
// Not a mixer: one track, no cross-fades. Disabling it pauses the track.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/anim/skeleton_asset.h"
#include "eng/event/event.h"
#include "eng/render/renderer2d.h"
#include "eng/scene/settings.h"

namespace eng {

// What an instance of a template inherits (eng/scene/settings.h).
struct SkeletonAnimationSettings {
  // Played when the component is first enabled (content sets these).
  std::string startingAnimation;
  bool startingLoop = true;

protected:
  std::shared_ptr<SkeletonAsset> skeleton_;
  const SkeletonAnimationData* animation_ = nullptr;  // points into skeleton_
  bool loop_ = false;
  bool playing_ = false;
  double time_ = 0;
  float timeScale_ = 1;
  Color color_ = Color::White();
  bool visible_ = true;
};

class SkeletonAnimation : public WithSettings<Renderer2D, SkeletonAnimationSettings> {
public:
  ~SkeletonAnimation() override;

  const std::shared_ptr<SkeletonAsset>& skeleton() const { return skeleton_; }
  // Clears the track and shows the set-up pose of the new skeleton.
  void set_skeleton(std::shared_ptr<SkeletonAsset> skeleton);

  // Plays `name` on `track` (only track 0 exists; others log an error) from
  // its start, looped or once; the pose at time 0 shows at once.
  bool SetAnimation(int track, std::string_view name, bool loop);
  bool PlayAnimation(std::string_view name, bool loop) { return SetAnimation(0, name, loop); }
  // Stops the track; the pose stays as it is.
  void ClearTrack(int track = 0);
  // Bones and slots back to the set-up pose (the track keeps playing, if it was).
  void SetToSetupPose();

  // "" when no animation is set.
  const std::string& animationName() const { return animation_ ? animation_->name : empty_; }
  bool loop() const { return loop_; }
  // True while the track advances (a finished once-animation is not playing).
  bool isPlaying() const { return playing_; }
  // Seconds into the current loop of the animation.
  float trackTime() const { return static_cast<float>(time_); }

  // Speed of the track (1 = real speed on game time). Negative is refused.
  float timeScale() const { return timeScale_; }
  void set_timeScale(float scale);

  // Colour of the whole skeleton; alpha fades it.
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void set_alpha(float a) { color_.a = a; }
  // Hidden skeletons keep animating but draw nothing.
  bool visible() const { return visible_; }
  void set_visible(bool v) { visible_ = v; }

  // (skeleton, animation name), once per completion (see above).
  Event<SkeletonAnimation&, const std::string&> completed{"skeleton animation completed"};

  // The local pose of a bone (relative to its parent), after the last update.
  struct BonePose {
    float x = 0, y = 0, rot = 0, sx = 1, sy = 1;
  };
  // nullptr for an unknown bone.
  const BonePose* FindBonePose(std::string_view bone) const;
  // The bone's transform in the skeleton's space (the object's local space).
  bool GetBoneTransform(std::string_view bone, Affine2& out) const;
  // The bone's origin in world space (for attaching effects); the object's
  // position for an unknown bone.
  Vec2 BoneWorldPosition(std::string_view bone) const;
  // A slot's current alpha (1 for an unknown slot).
  float SlotAlpha(std::string_view slot) const;

  // Advances the track by `seconds` of game time and re-poses (the animation
  // phase calls it; tests may too).
  void Tick(float seconds);

  bool GetWorldBounds(Bounds& out) const override;
  void Draw(DrawList& list, const Camera* camera) override;

protected:
  void OnEnable() override;
  void OnDisable() override;
  // The pose arrays follow the copied skeleton and time.
  void OnSettingsCopied() override;

private:
  void ApplyPose();
  void ResetPoseArrays();

  bool startedOnce_ = false;
  uint64_t epoch_ = 0;
  std::vector<BonePose> pose_;
  std::vector<Affine2> world_;  // per bone, skeleton space
  std::vector<float> slotAlpha_;
  static inline const std::string empty_{};
};

}  // namespace eng
