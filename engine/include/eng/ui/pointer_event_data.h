#pragma once
// PointerEventData: what the event system knows about one pointer (a finger
// or a mouse button) and hands to UI handlers. Positions are screen pixels
// with the origin at the bottom-left. Object references are handles: a
// handler may destroy what it was given, and later reads see "none".
// Pointer ids: a finger's id for touches; -1, -2, -3 for the mouse's left,
// right and middle buttons (-1 also carries the cursor's hover).
// Owned by the EventSystem; handlers get it for the duration of one call.
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"

namespace eng {

class Canvas;
class Camera;
class Graphic;

enum class PointerButton : uint8_t { Left, Right, Middle };

// The UI element found under a screen point.
struct RaycastResult {
  Handle<GameObject> gameObject;
  Handle<Graphic> graphic;
  Handle<Canvas> canvas;
  Vec2 screenPosition;
  Vec3 worldPosition;
  // Position in the canvas's draw order (higher is on top).
  int depth = 0;
  bool isValid() const { return gameObject.get() != nullptr; }
};

class PointerEventData {
public:
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vec2 position;
  Vec2 delta;          // movement since the previous frame
  Vec2 pressPosition;  // where the press began
  Vec2 scrollDelta;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The object the pointer is over, the object that took the press (has a
  // down or click handler), the raw object hit at press, and the object
  // being dragged.
  Handle<GameObject> pointerEnter;
  Handle<GameObject> pointerPress;
  Handle<GameObject> rawPointerPress;
  Handle<GameObject> pointerDrag;
  Handle<GameObject> lastPress;
  // Objects that got an enter notice and not yet their exit, innermost first.
  std::vector<Handle<GameObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  // Handlers of the potential-drag notice may switch the threshold off
  // (sliders follow the finger at once).
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;
  bool used = false;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.SqrLength() > 0; }
  // The camera of the canvas hit at the press / now; nullptr for overlay canvases.
  Camera* pressEventCamera() const;
  Camera* enterEventCamera() const;
};

}  // namespace eng
