/*
 * Keeps the current frame of a clip asset and turns it into tinted sprites for drawing and into a
 * world-space box. Swapping the asset first notifies the controllers, then resets the frame
 * through set_currentFrame, which clamps the number and raises the change event. Draw and
 * GetWorldBounds both read that stored frame, and both do nothing without an asset.
 */
#include "eng/anim/vector_clip.h"

#include <algorithm>

#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/game_object.h"

namespace eng {

void VectorClip::set_clip(std::shared_ptr<ClipAsset> clip) {
  clip_ = std::move(clip);
  // Before the frame event, so its handlers see the controller already on the new asset.
  for (VectorClipController* c : gameObject().GetComponents<VectorClipController>()) c->OnClipSwapped(*this);
  set_currentFrame(0);
}

void VectorClip::set_currentFrame(int frame) {
  int n = frameCount();
  // With 10 frames, 12 becomes 9 and -3 becomes 0. Clamping comes before the comparison, so
  // repeated requests past the end raise no event.
  int f = n > 0 ? std::clamp(frame, 0, n - 1) : 0;
  if (f == currentFrame_) return;
  currentFrame_ = f;
  currentFrameChanged.Invoke(f);
}

bool VectorClip::GetWorldBounds(Bounds& out) const {
  if (!clip_ || clip_->frameBounds.empty()) return false;
  const Rect& r = clip_->frameBounds[static_cast<size_t>(std::clamp(currentFrame_, 0, clip_->frameCount - 1))];
  if (r.width <= 0 && r.height <= 0) return false;
  Mat4 m = transform().localToWorldMatrix();
  Vec3 corners[4] = {
      {r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMin(), r.yMax(), 0}};
  Bounds b(m.MultiplyPoint(corners[0]), Vec3{});
  // All four corners are needed, since a rotated rectangle can reach its extremes at any of them.
  for (int i = 1; i < 4; ++i) b.Encapsulate(m.MultiplyPoint(corners[i]));
  out = b;
  return true;
}

void VectorClip::Draw(DrawList& list, const Camera* /*camera*/) {
  if (!clip_ || tint_.a <= 0) return;
  Affine2 world = Affine2::FromMat4(transform().localToWorldMatrix());
  for (const ClipPlacement& p : clip_->Frame(currentFrame_)) {
    const Sprite* sprite = clip_->parts[static_cast<size_t>(p.part)].sprite.get();
    if (!sprite || p.alpha <= 0) continue;
    list.AddSprite(*sprite, world * p.local, tint_.WithAlpha(tint_.a * p.alpha));
  }
}

}  // namespace eng
