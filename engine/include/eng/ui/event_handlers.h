#pragma once
// The notices the event system delivers, as interfaces a component
// implements (any number of them), and ExecuteEvents, which finds and calls
// them. A notice goes to every active and enabled component of the target
// object that implements the interface; "hierarchy" delivery walks up from
// the hit object to the first object that has such a component, so a press
// on a button's label reaches the button. An exception in a handler is
// logged with the object's name and delivery goes on.
// Main thread only.
#include <vector>

#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/ui/pointer_event_data.h"

namespace eng {

class IPointerEnterHandler {
public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Press and release on the same object, without a drag in between.
class IPointerClickHandler {
public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
// At the press, before any drag: the place to switch the drag threshold off.
class IInitializePotentialDragHandler {
public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
// Having a drag handler is what makes an object draggable.
class IDragHandler {
public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};

class ExecuteEvents {
public:
  // Whether the object has an active and enabled component implementing H.
  template <class H> static bool CanHandle(const GameObject* go) {
    if (!go) return false;
    for (const auto& c : go->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
  }

  // The object itself or its nearest ancestor that can handle H; nullptr if none.
  template <class H> static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
      if (CanHandle<H>(&t->gameObject())) return &t->gameObject();
    return nullptr;
  }

  // Calls `fn(handler)` on every active and enabled H of the object. True if any ran.
  template <class H, class F> static bool Execute(GameObject* go, F&& fn) {
    if (!go) return false;
    // Collect first: a handler may add or destroy components.
    std::vector<Handle<Component>> targets;
    for (const auto& c : go->components())
      if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (const auto& h : targets) {
      Component* c = h.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      any = true;
      Contain("UI event handler", c, [&] { fn(*dynamic_cast<H*>(c)); });
    }
    return any;
  }

  // Execute on GetEventHandler<H>(go); returns the object that handled it.
  template <class H, class F> static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
  }
};

}  // namespace eng
