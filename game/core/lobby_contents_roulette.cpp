/*
 * Lets a pointer spin the lobby carousel or pick its middle content, and restyles contents as they
 * enter or leave the middle. A press can make two separate claims: dragPointer moves the roulette,
 * and selectContentPointer marks a possible tap. One pointer may hold both; moving too far ends
 * the tap but not the drag, and the release settles each in turn. The roulette's own middle and
 * side events lead to Dress.
 */
#include "game/core/lobby_contents_roulette.h"

#include <cmath>

#include "eng/anim/anim_tweens.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "game/core/scale_animation.h"
#include "game/core/scale_value.h"
#include "game/input/input_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/ui_pointer.h"

namespace nautilo {

namespace {

// A missing range counts as not hit, so the press makes no claim on it.
bool InBounds(const eng::Collider2D* range, eng::Vec2 world) { return range && range->bounds().Contains2D(world); }

// Without a main camera the screen position is returned unchanged, so drag distances are then in
// screen units.
eng::Vec2 ScreenToWorld(eng::Vec2 screen) {
  const eng::Camera* camera = eng::Camera::main();
  return camera ? camera->ScreenToWorldPoint(eng::Vec3(screen, 0)).xy() : screen;
}

}  // namespace

void LobbyContentsRoulette::OnEnable() {
  InputController* source = InputController::Instance();
  source->pressed.Add(this, &LobbyContentsRoulette::OnPressed);
  source->dragged.Add(this, &LobbyContentsRoulette::OnDragged);
  source->released.Add(this, &LobbyContentsRoulette::OnReleased);
  if (Roulette* r = roulette.get()) {
    r->onContentMiddle.Add(this, &LobbyContentsRoulette::OnCharacterCenter);
    r->onContentNotMiddle.Add(this, &LobbyContentsRoulette::OnCharacterSide);
    // Remembers where the handlers were added, so OnDisable removes them from that roulette even
    // if the roulette field has changed since.
    subscribedRoulette_ = r;
  }
}

void LobbyContentsRoulette::OnDisable() {
  if (Roulette* r = subscribedRoulette_.get()) {
    r->onContentMiddle.Remove(this, &LobbyContentsRoulette::OnCharacterCenter);
    r->onContentNotMiddle.Remove(this, &LobbyContentsRoulette::OnCharacterSide);
  }
  subscribedRoulette_ = nullptr;
  // Never make the pointer source just to leave it (at shutdown it may be gone).
  InputController* source = Singleton<InputController>::Instance();
  if (!source) return;
  source->pressed.Remove(this, &LobbyContentsRoulette::OnPressed);
  source->dragged.Remove(this, &LobbyContentsRoulette::OnDragged);
  source->released.Remove(this, &LobbyContentsRoulette::OnReleased);
}

void LobbyContentsRoulette::OnPressed(PointerActionInfo& pointer) {
  // While one pointer drags, a press by another is ignored entirely, for selecting as well as for
  // dragging.
  if (dragPointer && dragPointer.get() != &pointer) return;
  Roulette* r = roulette.get();
  if (!r) return;
  const eng::Vec2 world = PointerExtensionMethod::WrapPointer(pointer).worldPosition;
  // Read before RemoveAllForces below, so the state is the one the press found. In other states
  // the press can catch the carousel but not select a content.
  const bool resting = r->CurrentState == Roulette::ERoulettteState::StoppingMove ||
                       r->CurrentState == Roulette::ERoulettteState::Stopped;
  if (resting && InBounds(clickGameRange.get(), world)) selectContentPointer = pointer.shared();
  if (InBounds(dragRouletteRange.get(), world)) {
    dragPointer = pointer.shared();
    r->RemoveAllForces();
  }
}

void LobbyContentsRoulette::OnDragged(PointerActionInfo& pointer) {
  if (dragPointer.get() == &pointer) {
    if (Roulette* r = roulette.get()) {
      // Both ends are converted to world space, so the contents follow the finger: from x 1.2 to x
      // 1.5 moves them by 0.3.
      const float from = ScreenToWorld(pointer.previousPosition).x;
      const float to = ScreenToWorld(pointer.currentPosition).x;
      r->RemoveAllForces();
      r->Move(to - from);
    }
  }
  // Once dropped, the claim is not restored by moving back; only a new press can select again.
  if (selectContentPointer.get() == &pointer && pointer.totalMovement > SELECT_MOVE_LIMIT)
    selectContentPointer = nullptr;
}

void LobbyContentsRoulette::OnReleased(PointerActionInfo& pointer) {
  // Held while the handlers below run: they may clear the fields.
  const std::shared_ptr<PointerActionInfo> held = pointer.shared();
  Roulette* r = roulette.get();
  if (dragPointer.get() == &pointer) {
    dragPointer = nullptr;
    if (r) {
      const float flick = pointer.flickVelocity.x;
      // The sign keeps the direction: a flick of -3 adds a force of -60. A flick of 0.5 adds 10
      // and, being under 1, also calls StopCharacters.
      r->AddForce(flick * 20);
      if (std::fabs(flick) < 1) r->StopCharacters();
    }
  }
  if (selectContentPointer.get() != &pointer) return;
  selectContentPointer = nullptr;
  eng::Collider2D* range = clickGameRange.get();
  // The range is disabled by the first selection, so later releases end here until something
  // enables it again.
  if (!range || !range->enabled() || !r) return;
  eng::Transform* middle = r->CurrentMiddleContent.get();
  if (!middle) return;
  // One selection: the scene leaves for the chapter.
  range->set_enabled(false);
  onClickContent.Invoke(*middle, r->GetIndexOfContent(middle));
}

void LobbyContentsRoulette::OnCharacterCenter(eng::Transform& content) { Dress(content, true); }

void LobbyContentsRoulette::OnCharacterSide(eng::Transform& content) { Dress(content, false); }

void LobbyContentsRoulette::Dress(eng::Transform& content, bool middle) {
  // Ends the earlier tweens targeted at this content, so one that leaves the middle before its
  // scaling finishes is not pulled towards two sizes. The scale tween below sets the same target
  // for this reason.
  eng::Tweens::Kill(&content);
  if (const ScaleValue* scales = content.gameObject().GetComponent<ScaleValue>())
    eng::Tween::Scale(content, middle ? scales->centerScale : scales->sideScale, actionTime).SetTarget(&content);
  if (ScaleAnimation* pulse = content.gameObject().GetComponentInChildren<ScaleAnimation>(true)) {
    if (middle) pulse->Stop();
    else pulse->Play();
    eng::Tween::LocalMoveY(pulse->transform(), middle ? middleY : sideY, actionTime);
  }
  if (eng::VectorClip* clip = content.gameObject().GetComponentInChildren<eng::VectorClip>(true)) {
    // Draws the middle content above its neighbours, which have order 0.
    clip->set_sortingOrder(middle ? 1 : 0);
    if (eng::VectorClipController* player = clip->GetComponent<eng::VectorClipController>()) {
      if (middle) {
        player->PlayFromStart();
      } else {
        // Puts a side content back at the start of its clip, not at the frame where it left the
        // middle.
        player->Stop();
        player->Rewind();
      }
    }
    // The colour tween is targeted at the clip, so killing the content's tweens above does not
    // cover it.
    eng::Tweens::Kill(clip);
    eng::Tween::Color(*clip, middle ? eng::Color::White() : sideTint, actionTime).SetTarget(clip);
  }
}

}  // namespace nautilo
