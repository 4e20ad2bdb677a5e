/*
 * Plays one animation at a time on a skeleton asset and draws the slots' sprites at the resulting
 * bones. ApplyPose rebuilds the whole pose from the setup values and the current time, first per
 * bone and then combined with the parents; the queries, bounds and drawing read those stored
 * arrays. Tick advances the clock and reports each completed pass. A handler may swap the
 * skeleton, start another animation or destroy the component, so Tick checks a handle and an epoch
 * counter before looping on.
 */
#include "eng/anim/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "anim/anim_system.h"
#include "anim/asset_util.h"
#include "eng/core/log.h"
#include "eng/scene/game_object.h"

namespace eng {

namespace {
// Game time arrives in float steps; an end that is due within this many
// seconds counts as reached.
constexpr double kTimeEpsilon = 1e-6;
// Bounds the completed calls of a single tick when a very short animation meets a long step.
constexpr int kMaxLoopsPerTick = 1000;
}  // namespace

SkeletonAnimation::~SkeletonAnimation() { anim_detail::Skeletons().Remove(this); }

// The current animation points into the old asset, so it is dropped together with it. Nothing
// plays afterwards until SetAnimation is called; with a null skeleton the arrays end up empty.
void SkeletonAnimation::set_skeleton(std::shared_ptr<SkeletonAsset> skeleton) {
  skeleton_ = std::move(skeleton);
  animation_ = nullptr;
  playing_ = false;
  time_ = 0;
  ++epoch_;
  ResetPoseArrays();
  ApplyPose();
}

void SkeletonAnimation::ResetPoseArrays() {
  size_t bones = skeleton_ ? skeleton_->bones.size() : 0;
  size_t slots = skeleton_ ? skeleton_->slots.size() : 0;
  pose_.assign(bones, BonePose{});
  world_.assign(bones, Affine2{});
  slotAlpha_.assign(slots, 1.0f);
}

// Always restarts from time 0, even if the same animation is already playing. On failure it logs,
// returns false and leaves the current animation running.
bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  if (track != 0) {
    Log::Error("skeleton on " + gameObject().name() + ": track " + std::to_string(track) +
               " does not exist (only track 0 is supported)");
    return false;
  }
  const SkeletonAnimationData* anim = skeleton_ ? skeleton_->FindAnimation(name) : nullptr;
  if (!anim) {
    std::string skel = skeleton_ ? "\"" + skeleton_->path + "\"" : std::string("(no skeleton asset)");
    Log::Error("skeleton " + skel + " on " + gameObject().name() + " has no animation \"" + std::string(name) + "\"");
    return false;
  }
  // A plain pointer into the skeleton's animation list, valid only while skeleton_ holds that
  // asset.
  animation_ = anim;
  loop_ = loop;
  playing_ = true;
  time_ = 0;
  ++epoch_;
  ApplyPose();
  return true;
}

// Stops the clock but keeps the animation and the last pose, so the skeleton freezes where it is.
void SkeletonAnimation::ClearTrack(int track) {
  if (track != 0) return;
  playing_ = false;
  ++epoch_;
}

// Hides the animation for one ApplyPose call to get the bare setup pose. Playback state is
// untouched, so a playing animation poses the bones again on its next tick.
void SkeletonAnimation::SetToSetupPose() {
  if (!skeleton_) return;
  const SkeletonAnimationData* keep = animation_;
  animation_ = nullptr;
  ApplyPose();
  animation_ = keep;
}

void SkeletonAnimation::set_timeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Warning("skeleton on " + gameObject().name() + ": time scale " + std::to_string(scale) +
                 " refused (give >= 0)");
    return;
  }
  timeScale_ = scale;
}

// Starts from the setup pose each time, so nothing builds up from tick to tick and the result
// depends only on the asset, animation and time.
void SkeletonAnimation::ApplyPose() {
  if (!skeleton_) return;
  if (pose_.size() != skeleton_->bones.size() || slotAlpha_.size() != skeleton_->slots.size()) ResetPoseArrays();
  const auto& bones = skeleton_->bones;
  for (size_t i = 0; i < bones.size(); ++i) pose_[i] = {bones[i].x, bones[i].y, bones[i].rot, bones[i].sx, bones[i].sy};
  for (float& a : slotAlpha_) a = 1.0f;
  if (animation_) {
    const float t = static_cast<float>(time_);
    // Keys are relative to the setup pose: rotation and translation add, scale multiplies. A setup
    // rotation of 30 with a key of 10 gives 40, and a scale of 2 with a key of 0.5 gives 1. The
    // fallbacks 0 and 1 make an empty curve change nothing.
    for (const BoneTimeline& tl : animation_->bones) {
      BonePose& p = pose_[static_cast<size_t>(tl.bone)];
      p.rot += SampleCurve(tl.rotate, t, 0);
      p.x += SampleCurve(tl.translateX, t, 0);
      p.y += SampleCurve(tl.translateY, t, 0);
      p.sx *= SampleCurve(tl.scaleX, t, 1);
      p.sy *= SampleCurve(tl.scaleY, t, 1);
    }
    for (const SlotTimeline& tl : animation_->slots)
      slotAlpha_[static_cast<size_t>(tl.slot)] = std::clamp(SampleCurve(tl.alpha, t, 1), 0.0f, 1.0f);
  }
  for (size_t i = 0; i < bones.size(); ++i) {
    const BonePose& p = pose_[i];
    Affine2 local = anim_detail::MakeTrs(p.x, p.y, p.rot, p.sx, p.sy);
    // Parents come first in the asset, so theirs is already done.
    world_[i] = bones[i].parent >= 0 ? world_[static_cast<size_t>(bones[i].parent)] * local : local;
  }
}

// The pose is computed once, after all loops are counted, so a completed handler in a looping
// animation sees the wrapped time but still the previous pose.
void SkeletonAnimation::Tick(float seconds) {
  if (!playing_ || !animation_) return;
  const double dt = static_cast<double>(seconds) * timeScale_;
  if (!(dt > 0)) return;
  const double duration = animation_->duration;
  const uint64_t epoch = epoch_;
  Handle<SkeletonAnimation> self(this);
  // Copied: a handler may swap the skeleton and so free the animation data.
  const std::string name = animation_->name;

  // A zero-length animation has no loop to repeat: it completes once.
  if (!loop_ || duration <= 0) {
    time_ += dt;
    if (time_ + kTimeEpsilon >= duration) {
      time_ = duration;
      // State and pose are final before the event goes out, so a handler can start the next
      // animation and nothing here overwrites it.
      playing_ = false;
      ApplyPose();
      completed.Invoke(*this, name);
      return;
    }
    ApplyPose();
    return;
  }

  time_ += dt;
  int loops = 0;
  while (time_ + kTimeEpsilon >= duration) {
    // Clamped because the tolerance in the loop test can let a pass end slightly early.
    time_ = std::max(0.0, time_ - duration);
    if (++loops > kMaxLoopsPerTick) {
      Log::Warning("skeleton on " + gameObject().name() + ": animation \"" + name + "\" loops more than " +
                   std::to_string(kMaxLoopsPerTick) + " times in one engine frame; the rest are dropped");
      time_ = std::fmod(time_, duration);
      break;
    }
    completed.Invoke(*this, name);
    if (!self) return;
    if (epoch_ != epoch) return;  // a handler set another animation (or cleared the track)
  }
  ApplyPose();
}

// Gives the bone's values relative to its parent, or null for an unknown name. The pointer leads
// into pose_, so don't keep it across a skeleton change.
const SkeletonAnimation::BonePose* SkeletonAnimation::FindBonePose(std::string_view bone) const {
  int i = skeleton_ ? skeleton_->FindBone(bone) : -1;
  return i >= 0 && static_cast<size_t>(i) < pose_.size() ? &pose_[static_cast<size_t>(i)] : nullptr;
}

// Gives the bone's transform in the object's space, parents included; out is left alone on
// failure.
bool SkeletonAnimation::GetBoneTransform(std::string_view bone, Affine2& out) const {
  int i = skeleton_ ? skeleton_->FindBone(bone) : -1;
  if (i < 0 || static_cast<size_t>(i) >= world_.size()) return false;
  out = world_[static_cast<size_t>(i)];
  return true;
}

// Falls back to the object's own position when the bone is unknown.
Vec2 SkeletonAnimation::BoneWorldPosition(std::string_view bone) const {
  Affine2 b;
  if (!GetBoneTransform(bone, b)) return transform().position().xy();
  return transform().TransformPoint(Vec3(b.tx, b.ty, 0)).xy();
}

float SkeletonAnimation::SlotAlpha(std::string_view slot) const {
  int i = skeleton_ ? skeleton_->FindSlot(slot) : -1;
  return i >= 0 && static_cast<size_t>(i) < slotAlpha_.size() ? slotAlpha_[static_cast<size_t>(i)] : 1.0f;
}

// Covers every slot with a sprite, including those faded to alpha 0. Returns false and leaves out
// untouched when there is none.
bool SkeletonAnimation::GetWorldBounds(Bounds& out) const {
  if (!skeleton_ || world_.size() != skeleton_->bones.size()) return false;
  Affine2 object = Affine2::FromMat4(transform().localToWorldMatrix());
  bool any = false;
  Bounds b;
  for (size_t i = 0; i < skeleton_->slots.size(); ++i) {
    const SkeletonSlot& s = skeleton_->slots[i];
    if (!s.sprite) continue;
    Bounds local = s.sprite->bounds();
    Affine2 m = object * world_[static_cast<size_t>(s.bone)];
    // All four corners are needed because a rotated bone can turn any of them into the extreme
    // one.
    Vec2 corners[4] = {{local.min().x, local.min().y},
                       {local.max().x, local.min().y},
                       {local.max().x, local.max().y},
                       {local.min().x, local.max().y}};
    for (Vec2 c : corners) {
      Vec2 q = m.Apply(c);
      if (!any) {
        // The first corner starts the box, so the default value of b never widens it.
        b = Bounds(Vec3(q, 0), Vec3{});
        any = true;
      } else {
        b.Encapsulate(Vec3(q, 0));
      }
    }
  }
  if (any) out = b;
  return any;
}

void SkeletonAnimation::Draw(DrawList& list, const Camera* /*camera*/) {
  if (!visible_ || !skeleton_ || color_.a <= 0 || world_.size() != skeleton_->bones.size()) return;
  Affine2 object = Affine2::FromMat4(transform().localToWorldMatrix());
  // Slots are stored in drawing order, so later ones are added to the list after earlier ones.
  // Slot alpha multiplies the component's: 0.5 and 0.5 give 0.25.
  for (size_t i = 0; i < skeleton_->slots.size(); ++i) {
    const SkeletonSlot& s = skeleton_->slots[i];
    float a = slotAlpha_[i];
    if (!s.sprite || a <= 0) continue;
    list.AddSprite(*s.sprite, object * world_[static_cast<size_t>(s.bone)], color_.WithAlpha(color_.a * a));
  }
}

void SkeletonAnimation::OnEnable() {
  anim_detail::EnsureInstalled();
  anim_detail::Skeletons().Add(this);
  // The starting animation is tried on the first enable only; enabling again goes on from the
  // stored state. An animation set beforehand takes precedence.
  if (!startedOnce_) {
    startedOnce_ = true;
    if (!startingAnimation.empty() && !animation_) SetAnimation(0, startingAnimation, startingLoop);
  }
}

void SkeletonAnimation::OnDisable() { anim_detail::Skeletons().Remove(this); }

void SkeletonAnimation::OnSettingsCopied() {
  ResetPoseArrays();
  ApplyPose();
}

}  // namespace eng
