/*
 * Turns each drag state into a change of sorting order, sprite or pose. Every Action resolves its
 * item handle afresh and does nothing once the item is gone. The pose reaction also carries data
 * between calls: Drag records the origin, DragFail glides back to it, and the timer then sets
 * Normal on the item. DragFail therefore relies on a Drag having run before it.
 */
#include "game/presentation/act_by_drag_state.h"

#include "eng/render/sorting_group.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "game/presentation/timer.h"

namespace nautilo {

using EDragState = DragItem::EDragState;

void ChangeDragItemOrderByState::Action(EDragState state) {
  DragItem* target = item.get();
  eng::SortingGroup* group = target ? target->GetComponent<eng::SortingGroup>() : nullptr;
  if (!group) return;
  switch (state) {
    case EDragState::Normal:
    case EDragState::DragComplete:
      group->set_sortingOrder(originOrder);
      break;
    case EDragState::Drag:
      group->set_sortingOrder(dragOrder);
      break;
    case EDragState::DragFail:
      break;  // stays on top while it glides back
  }
}

void ChangeDragItemSpriteByState::Action(EDragState state) {
  DragItem* target = item.get();
  eng::SpriteRenderer* renderer = target ? target->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (!renderer) return;
  switch (state) {
    case EDragState::Normal:
      renderer->set_sprite(originSprite);
      break;
    case EDragState::Drag:
      renderer->set_sprite(dragSprite);
      break;
    // After a failed drop the sprite stays empty during the glide and returns when the snap-back
    // timer sets Normal.
    case EDragState::DragComplete:
    case EDragState::DragFail:
      renderer->set_sprite(nullptr);
      break;
  }
}

void ChangeDragItemTransformByState::Action(EDragState state) {
  DragItem* target = item.get();
  if (!target) return;
  eng::Transform& t = target->transform();
  switch (state) {
    case EDragState::Normal:
      // Reached from the snap-back timer while the glide takes its last
      // step: leave the tweens to finish.
      break;
    case EDragState::Drag:
      // Comes first because a snap-back timer left running would set Normal in the middle of the
      // new drag.
      Stop();
      originTransform = TransformData{t.position(), t.rotation(), t.localScale()};
      _tweens.push_back(eng::Tween::Rotate(t, dragTransform.rotation, DURATION));
      _tweens.push_back(eng::Tween::Scale(t, dragTransform.scale, DURATION));
      break;
    case EDragState::DragComplete:
      // Placed where it was dropped: a glide under way (and its timer, which
      // would reset it) stops; a drag pose still turning finishes.
      if (Timer* timer = _timer.get(); timer && timer->IsRunning) Stop();
      break;
    case EDragState::DragFail:
      // A drop within 0.1 s of the pick-up finds the drag-pose tweens still running; they would
      // compete with the glide.
      Stop();
      _tweens.push_back(eng::Tween::Move(t, originTransform.position, DURATION));
      _tweens.push_back(eng::Tween::Rotate(t, originTransform.rotation, DURATION));
      _tweens.push_back(eng::Tween::Scale(t, originTransform.scale, DURATION));
      StartSnapBackTimer(*target);
      break;
  }
}

void ChangeDragItemTransformByState::Stop() {
  for (const eng::TweenHandle& tween : _tweens) tween.Kill();
  _tweens.clear();
  // The timer is only stopped, not dropped, so the next failed drop can start it again.
  if (Timer* timer = _timer.get()) timer->StopTimer();
}

void ChangeDragItemTransformByState::StartSnapBackTimer(DragItem& target) {
  Timer* timer = _timer.get();
  if (!timer) {
    timer = target.gameObject().AddComponent<Timer>();
    // Matches the length of the glide tweens, so Normal arrives as the glide ends.
    timer->MaxTime = DURATION;
    // The callback holds a handle, not a raw pointer, so it can tell when the item is gone.
    const eng::Handle<DragItem> owner = &target;
    // Added only when the timer is created; adding it on each start would call SetDragState once
    // per earlier failed drop.
    timer->onTimerEnd.Add(
        [owner] {
      if (DragItem* i = owner.get()) i->SetDragState(EDragState::Normal);
        },
        &target);
    _timer = timer;
  }
  timer->StartTimer();
}

}  // namespace nautilo
