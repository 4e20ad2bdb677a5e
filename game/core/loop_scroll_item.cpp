/*
 * Switches one item between its centre and side looks; each method returns early when the state
 * already holds, so the view can call them every frame without restarting the clip or the pulse.
 */
#include "game/core/loop_scroll_item.h"

#include "eng/ui/rect_transform.h"

namespace nautilo {

void LoopScrollItem::Awake() {
  if (!trans) trans = dynamic_cast<eng::RectTransform*>(&transform());
}

eng::RectTransform* LoopScrollItem::Trans() const { return trans.get(); }

void LoopScrollItem::ClearState() {
  // From NONE the next CenterState or SideState acts in full, even when the item's place has not
  // changed.
  state_ = EState::NONE;
  if (ScaleAnimation* pulse = scaleAnimation.get()) pulse->Stop();
}

void LoopScrollItem::CenterState() {
  if (state_ == EState::CENTER) return;
  state_ = EState::CENTER;
  if (eng::VectorClipController* clip = clipController.get()) clip->PlayFromStart();
  if (ScaleAnimation* pulse = scaleAnimation.get()) pulse->Stop();
}

void LoopScrollItem::SideState() {
  if (state_ == EState::SIDE) return;
  state_ = EState::SIDE;
  if (eng::VectorClipController* clip = clipController.get()) {
    clip->Stop();
    clip->Rewind();
  }
  if (ScaleAnimation* pulse = scaleAnimation.get()) pulse->Play();
}

}  // namespace nautilo
