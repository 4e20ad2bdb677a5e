#pragma once
// DragGame: a ready drag-to-target game over the drag framework. It owns a
// DragController on its own object, registers its DragItems with it and,
// when an item is let go, asks the subclass (CheckIsSuccess) whether the
// drop was right: Success places the item (DragComplete; it can no longer
// be picked up), Wrong and Fail send it gliding back (DragFail), and the
// game hears itemSuccess, itemWrong or itemFail, then itemDeSelected.
//
// Not a game with an end: the game using it counts successes and ends
// itself. The judges go by the finger's world point, not the item's.
//
// An item's index in curDraggableItems is its identity for the judges;
// RemoveItem shifts the later ones down. The settings (dragItems,
// shufflePosition) are read on creation: set them on an inactive object
// before it is activated. Listens to input only while enabled.
// Main thread only.
#include <vector>

#include "eng/event/event.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/input/drag_controller.h"
#include "game/input/drag_event_data.h"
#include "game/input/drag_item.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct DragGameSettings {
  // Shuffle the items' start positions among themselves on creation.
  bool shufflePosition = false;
  // Place an item the moment the finger is over its target, before release
  // (games may switch it at run time).
  bool checkWhileDragging = false;
};

class DragGame : public eng::WithSettings<eng::Component, DragGameSettings> {
public:
  enum class ESuccessType { Success = 0, Wrong = 1, Fail = 2 };
  // UpDown has no motion of its own: it changes nothing.
  enum class EItemAppearType { Instantly = 0, Fade = 1, UpDown = 2 };

  // --- serialized settings
  // The items registered on creation, in order.
  std::vector<eng::Handle<DragItem>> dragItems;
  // A backing panel whose sprite fades with the items (none: no panel).
  eng::Handle<eng::GameObject> itemBackPanel;

  eng::Event<const DragEventData&> itemSelected{"DragGame.itemSelected"};
  eng::Event<const DragEventData&> itemDeSelected{"DragGame.itemDeSelected"};
  eng::Event<const DragEventData&> itemSuccess{"DragGame.itemSuccess"};
  eng::Event<const DragEventData&> itemFail{"DragGame.itemFail"};
  eng::Event<const DragEventData&> itemWrong{"DragGame.itemWrong"};

  DragController* dragController() const { return _dragController.get(); }

  void AddItem(DragItem& item);
  void RemoveItem(DragItem& item);
  void RemoveAllItems();
  // Hands the item to the pointer at once.
  void SelectItem(DragItem& item, PointerActionInfo& pointer);
  // Index in curDraggableItems, -1 if absent.
  int GetIndexOfDragItem(const DragItem* item) const;
  const std::vector<eng::Handle<DragItem>>& draggableItems() const { return curDraggableItems; }

  // Alpha 1 (appear) or 0 (disappear) on GetRenderObjects(): at once, or
  // tweened over 1 s for Fade.
  void AppearItem(EItemAppearType type);
  void DisappearItem(EItemAppearType type);
  // Every sprite renderer of the registered items and their descendants
  // (inactive ones too), items in order, then the back panel's own.
  std::vector<eng::SpriteRenderer*> GetRenderObjects() const;

  // The judge of a drop (and, with checkWhileDragging, of every frame of a carry).
  virtual ESuccessType CheckIsSuccess(const DragEventData& data) = 0;


protected:
  // Overrides call the base first.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  std::vector<eng::Handle<DragItem>> curDraggableItems;

  // The world point of the drop's pointer (depth 0).
  static eng::Vec3 PointerWorldPoint(const DragEventData& data);
  // The DragItem on the drop's collider, or nullptr.
  static DragItem* ItemOf(const DragEventData& data);

private:
  void OnItemSelected(const DragEventData& data);
  void OnItemDeSelected(const DragEventData& data);
  void SetAlpha(float alpha, EItemAppearType type);

  eng::Handle<DragController> _dragController;
};

}  // namespace nautilo
