/*
 * Runs a step in which bubbles are popped first and items are dragged to their places afterwards.
 * Start lists the bubbles and hooks their onDestroy; pointer events pop them, and the report that
 * empties bubbleList opens the drag panel. From there the drag game's events drive hints, sounds
 * and the count of worn items, and the count reaching the number of drag items starts the finale.
 * Subscriptions and the held pointer last from OnEnable to OnDisable, while the bubble list and
 * the count persist across both.
 */
#include "game/chapters/penguin/penguin_arrange_game.h"

#include <algorithm>
#include <string>

#include "eng/render/sorting_group.h"
#include "eng/scene/contain.h"
#include "eng/scene/world.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/penguin/bubble_pop.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/drag_game_one_to_one.h"
#include "game/input/input_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

namespace {

eng::GameObject* DraggedObject(const DragEventData& data) {
  eng::Collider2D* c = data.dragObj.get();
  return c ? &c->gameObject() : nullptr;
}

// A relative change, so items keep their differing base orders. Selecting adds 1 and deselecting
// adds -1: an item at order 5 goes to 6 and back to 5.
void AddGroupOrder(eng::GameObject& item, int by) {
  if (auto* group = item.GetComponent<eng::SortingGroup>()) group->set_sortingOrder(group->sortingOrder() + by);
}

}  // namespace

void PenguinArrangeGame::Start() {
  // Active bubbles only: an inactive one never pops, and with it in the list
  // the panel would never show.
  if (eng::Transform* root = bubbleRoot.get())
    for (BubblePop* bubble : root->gameObject().GetComponentsInChildren<BubblePop>()) {
      bubbleList.emplace_back(bubble);
      // The callback holds a handle instead of a bare pointer, because a bubble may report after
      // this game is gone.
      bubble->onDestroy = [self = eng::Handle<PenguinArrangeGame>(this)](BubblePop& popped) {
        if (PenguinArrangeGame* game = self.get()) game->OnBubbleDestroy(popped);
      };
    }
  // Worn looks start at alpha 0 with no fade time; OnSuccessDragItem brings the matching one back
  // to 1.
  for (const auto& look : wearingItems)
    if (eng::GameObject* go = look.get()) VelmoExtensionMethod::FadeChildren(*go, 0, 0);
  PlayKey("bgm");
  PlayKey("penguin_popit");
}

void PenguinArrangeGame::CollectMissingBindings(std::vector<std::string>& missing) const {
  const eng::Transform* root = bubbleRoot.get();
  Require(missing, root != nullptr, "bubbleRoot");
  Require(missing, dragPanel.get() != nullptr, "dragPanel");
  const DragGame_OneToOne* game = dragGame.get();
  Require(missing, game != nullptr, "dragGame");
  // Passes when there is no drag game at all, so that one gap is not reported twice.
  Require(missing, !game || !game->dragItems.empty(), "dragGame.dragItems");
  if (!root) return;
  bool popAnimations = true, touchAreas = true;
  // Unlike Start, this search passes true to take in inactive bubbles too, so an unwired bubble is
  // reported even if it is switched off for now.
  for (const BubblePop* bubble : root->gameObject().GetComponentsInChildren<BubblePop>(true)) {
    popAnimations = popAnimations && bubble->popAnimation.get();
    touchAreas = touchAreas && bubble->circleCollider.get();
  }
  Require(missing, popAnimations, "bubble popAnimation");
  Require(missing, touchAreas, "bubble circleCollider");
}

void PenguinArrangeGame::OnEnable() {
  InputController* input = InputController::Instance();
  input->pressed.Add(this, &PenguinArrangeGame::OnPressed);
  input->dragged.Add(this, &PenguinArrangeGame::OnDrag);
  input->released.Add(this, &PenguinArrangeGame::OnReleased);
  if (DragGame_OneToOne* game = dragGame.get()) {
    game->itemSelected.Add(this, &PenguinArrangeGame::OnSelectDragItem);
    game->itemDeSelected.Add(this, &PenguinArrangeGame::OnDeselectDragItem);
    game->itemFail.Add(this, &PenguinArrangeGame::OnFailDragItem);
    game->itemSuccess.Add(this, &PenguinArrangeGame::OnSuccessDragItem);
  }
}

void PenguinArrangeGame::OnDisable() {
  // At shutdown the input controller may be gone already; never make one here.
  if (InputController* input = Singleton<InputController>::Instance()) {
    input->pressed.Remove(this, &PenguinArrangeGame::OnPressed);
    input->dragged.Remove(this, &PenguinArrangeGame::OnDrag);
    input->released.Remove(this, &PenguinArrangeGame::OnReleased);
  }
  if (DragGame_OneToOne* game = dragGame.get()) {
    game->itemSelected.Remove(this, &PenguinArrangeGame::OnSelectDragItem);
    game->itemDeSelected.Remove(this, &PenguinArrangeGame::OnDeselectDragItem);
    game->itemFail.Remove(this, &PenguinArrangeGame::OnFailDragItem);
    game->itemSuccess.Remove(this, &PenguinArrangeGame::OnSuccessDragItem);
  }
  // Its release is not heard while disabled: a finger kept would block every later press.
  dragPointer.reset();
  // The reminder may still be waiting out its delay. Clearing the handle leaves no finished task
  // behind for ShowDragPanel to stop.
  StopTask(_pickupTask);
  _pickupTask = {};
}

void PenguinArrangeGame::OnPressed(PointerActionInfo& pointer) {
  // The first finger down owns the wipe until it is released; other fingers are ignored meanwhile.
  if (dragPointer) return;
  dragPointer = pointer.shared();
  TestPointer(pointer);
}

void PenguinArrangeGame::OnDrag(PointerActionInfo& pointer) {
  // Compares the pointer object itself, so moves of a second finger pop nothing.
  if (dragPointer.get() == &pointer) TestPointer(pointer);
}

void PenguinArrangeGame::OnReleased(PointerActionInfo& pointer) {
  if (dragPointer.get() == &pointer) dragPointer.reset();
}

void PenguinArrangeGame::TestPointer(PointerActionInfo& pointer) {
  PopBubblesAt(PointerExtensionMethod::WrapPointer(pointer).worldPosition);
}

void PenguinArrangeGame::PopBubblesAt(eng::Vec2 worldPoint) {
  // A copy: a pop's handlers may change the list.
  const std::vector<eng::Handle<BubblePop>> bubbles = bubbleList;
  for (const auto& handle : bubbles) {
    BubblePop* bubble = handle.get();
    // The handle is empty once a bubble is destroyed, and IsAlive is false while its pop animation
    // plays. Both must be skipped, or a wipe would pop the same bubble again.
    if (!bubble || !bubble->IsAlive()) continue;
    const eng::Collider2D* area = bubble->circleCollider.get();
    // The box is tested, not the collider's shape. For a round area of radius 1 centred on the
    // origin, the point (0.9, 0.9) lies about 1.27 away and still pops the bubble. There is no
    // break, so overlapping bubbles pop together.
    if (area && area->bounds().Contains2D(worldPoint)) bubble->Pop();
  }
}

void PenguinArrangeGame::OnBubbleDestroy(BubblePop& bubble) {
  const auto before = bubbleList.size();
  std::erase(bubbleList, eng::Handle<BubblePop>(&bubble));
  // An unchanged size means the bubble was not in the list, so a repeated report cannot open the
  // panel a second time.
  if (bubbleList.size() == before || !bubbleList.empty()) return;
  ShowDragPanel();
}

void PenguinArrangeGame::ShowDragPanel() {
  if (eng::GameObject* panel = dragPanel.get()) panel->SetActive(true);
  const AudioClipPtr line = AudioController::PlayClipByKeyFor(*this, "PenguinArrangeGame", "penguin_finditem");
  // Without a clip the delay is 0 and the reminder follows without waiting for speech.
  const float spoken = line ? static_cast<float>(line->length()) : 0.0f;
  // Stopping the earlier task keeps at most one reminder pending.
  StopTask(_pickupTask);
  _pickupTask = StartTask(CPlayPickup(spoken));
}

eng::Task PenguinArrangeGame::CPlayPickup(float delay) {
  co_await eng::WaitSeconds{delay};
  const DragGame_OneToOne* game = dragGame.get();
  const int itemCount = game ? static_cast<int>(game->dragItems.size()) : 0;
  // Read after the wait, so items worn in the meantime count: with 4 items, 3 worn still gives the
  // reminder and 4 worn gives silence. A missing drag game counts as 0 items and is silent too.
  if (wearItemCount < itemCount) PlayKey("penguin_pickup");
}

void PenguinArrangeGame::OnSelectDragItem(const DragEventData& data) {
  eng::GameObject* item = DraggedObject(data);
  if (!item) return;
  for (const auto& handle : hintList) {
    eng::VectorClip* hint = handle.get();
    // A partial match, so an item named "hat" lights an outline named "hat_outline", and also any
    // other whose name contains "hat". The alpha test leaves outlines that are already showing as
    // they are.
    if (hint && hint->alpha() == 0 && hint->gameObject().name().find(item->name()) != std::string::npos)
      hint->set_tint(eng::Color(1, 1, 1, HINT_ALPHA));
  }
  PlayKey("move");
  AddGroupOrder(*item, 1);
}

void PenguinArrangeGame::OnDeselectDragItem(const DragEventData& data) {
  for (const auto& handle : hintList) {
    eng::VectorClip* hint = handle.get();
    // Hides outlines by alpha and not by name, so it works even when the dragged object is already
    // gone. An outline at full alpha is left alone.
    if (hint && hint->alpha() < 1) hint->set_tint(eng::Color(1, 1, 1, 0));
  }
  if (eng::GameObject* item = DraggedObject(data)) AddGroupOrder(*item, -1);
}

void PenguinArrangeGame::OnFailDragItem(const DragEventData&) { PlayKey("fail"); }

void PenguinArrangeGame::OnSuccessDragItem(const DragEventData& data) {
  eng::GameObject* item = DraggedObject(data);
  if (!item) return;
  eng::Destroy(item);
  for (const auto& handle : wearingItems) {
    eng::GameObject* look = handle.get();
    // Names must match exactly here, unlike the hints, and the first match ends the search.
    if (look && look->name() == item->name()) {
      VelmoExtensionMethod::FadeChildren(*look, 1, 0);
      break;
    }
  }
  // Counted even when no worn look matched, so a misnamed look cannot keep the step from ending.
  ++wearItemCount;
  if (data.dragPointer)
    eng::Contain("showing the bling", this, [&] {
      VelmoEffect::Instance()->ShowBling(PointerExtensionMethod::WrapPointer(*data.dragPointer).worldPosition, 1.2f,
                                         1.7f, 0, 1, true);
    });
  const DragGame_OneToOne* game = dragGame.get();
  // Equality, not "at least", so the finale starts on one exact count. This needs dragItems to
  // keep its full length as items are placed; with 4 items it starts on the fourth success.
  if (game && wearItemCount == static_cast<int>(game->dragItems.size())) StartTask(CFinale());
  PlayKey("success");
}

eng::Task PenguinArrangeGame::CFinale() {
  // The fade takes 1 s and so is over before the 2 s wait ahead of the dance ends.
  if (eng::GameObject* panel = dragPanel.get()) VelmoExtensionMethod::FadeChildren(*panel, 0, PANEL_FADE_TIME);
  PlayKey("penguin_goodjob");
  co_await eng::WaitSeconds{DANCE_DELAY};
  for (const auto& handle : animalAnimators)
    if (SwfSimpleAnimator* penguin = handle.get()) penguin->Play("finish");
  PlayKey("ending1");
  if (eng::GameObject* effect = finishEffect.get()) effect->SetActive(true);
  co_await eng::WaitSeconds{COMPLETE_DELAY};
  Complete();
}

void PenguinArrangeGame::PlayKey(const char* key) const {
  AudioController::PlayClipByKeyFor(*this, "PenguinArrangeGame", key);
}

}  // namespace nautilo
