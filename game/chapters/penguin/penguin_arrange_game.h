#pragma once
// PenguinArrangeGame: the penguin chapter's dress-up step, in two phases.
// First the child pops the bubbles under bubbleRoot by touching or wiping
// one finger across them; when the last pop animation has ended, the panel
// of clothing items (dragPanel) shows. Then each item is dragged onto the
// penguin that wears it (dragGame: item i belongs on target i); while one is
// carried, its faint outline (hintList) shows where it goes. When every item
// is worn the penguins dance and the step completes 7 s later.
//
// Only the bubbles active when the step starts take part: an inactive one
// could never pop, and the second phase would never come.
//
// The "penguin_pickup" reminder is a frame task of the step, stopped when
// the step is disabled: leaving the chapter before it is due plays nothing
// in the next scene. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/vector_clip.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/transform.h"
#include "eng/task/task.h"
#include "game/core/game_base.h"
#include "game/input/drag_event_data.h"
#include "game/input/pointer_info.h"

namespace nautilo {

class BubblePop;
class DragGame_OneToOne;
class SwfSimpleAnimator;

class PenguinArrangeGame : public GameBase {
public:
  PenguinArrangeGame() { wantsUpdates_ = false; }

  // Tint alpha of an outline while its item is carried.
  static constexpr float HINT_ALPHA = 0.5f;
  static constexpr float PANEL_FADE_TIME = 1.0f;
  // Seconds from the last item worn to the dance, and from the dance to Complete.
  static constexpr float DANCE_DELAY = 2.0f;
  static constexpr float COMPLETE_DELAY = 5.0f;

  // Wired by the scene's builder.
  eng::Handle<eng::Transform> bubbleRoot;
  eng::Handle<eng::GameObject> dragPanel;
  eng::Handle<DragGame_OneToOne> dragGame;
  // The worn look of each item, named as the item it belongs to.
  std::vector<eng::Handle<eng::GameObject>> wearingItems;
  // The penguins; each has an animation "finish".
  std::vector<eng::Handle<SwfSimpleAnimator>> animalAnimators;
  // Outlines; one belongs to an item when its object's name contains the item's name.
  std::vector<eng::Handle<eng::VectorClip>> hintList;
  eng::Handle<eng::GameObject> finishEffect;

  // Run-time state.
  std::vector<eng::Handle<BubblePop>> bubbleList;
  std::shared_ptr<PointerActionInfo> dragPointer;
  int wearItemCount = 0;

  void OnPressed(PointerActionInfo& pointer);
  void OnDrag(PointerActionInfo& pointer);
  void OnReleased(PointerActionInfo& pointer);
  void OnSelectDragItem(const DragEventData& data);
  void OnDeselectDragItem(const DragEventData& data);
  void OnFailDragItem(const DragEventData& data);
  void OnSuccessDragItem(const DragEventData& data);
  void OnBubbleDestroy(BubblePop& bubble);

  // Pops every live bubble whose touch area's box holds the world point.
  void PopBubblesAt(eng::Vec2 worldPoint);

  // The roots, the drag game with its items, and each bubble's pop
  // animation and touch area: without them the step never ends.
  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void PlayKey(const char* key) const;
  void TestPointer(PointerActionInfo& pointer);
  void ShowDragPanel();
  eng::Task CPlayPickup(float delay);
  eng::Task CFinale();

  eng::TaskHandle _pickupTask;
};

}  // namespace nautilo
