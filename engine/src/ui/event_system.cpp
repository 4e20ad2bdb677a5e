/*
 * Turns touches and mouse buttons into events on UI objects. In the Input phase the current system
 * lays out the canvases, raycasts for the topmost graphic under each pointer, then handles press
 * and release before hover, drag and scroll. State between frames is kept per pointer in
 * pointers_, with fingers under their own id and mouse buttons under -1, -2 and -3. Handlers may
 * destroy objects or disable the system during delivery, so targets are held by handles and
 * clearing pointers_ waits until Process has finished.
 */
#include "eng/ui/event_system.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "eng/core/time.h"
#include "eng/input/input.h"
#include "eng/render/camera.h"
#include "eng/render/sorting_layer.h"
#include "eng/scene/engine.h"
#include "eng/scene/world.h"
#include "eng/ui/canvas.h"
#include "eng/ui/event_handlers.h"
#include "eng/ui/graphic.h"

namespace eng {

namespace {

// Enabled systems in the order they were enabled. The first is the current one; when it is
// disabled, the next takes over.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

// Presses on the same object closer together than this count as a multi-click.
constexpr double kMultiClickSeconds = 0.3;

bool InsideInclusive(const Rect& r, Vec2 p) {
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

// Climbs from a and returns the first object that b lies under. Null if either is missing or they
// share no ancestor, which makes the hover walks run up to the top.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = &a->transform(); t; t = t->parent())
    if (b->transform().IsChildOf(t)) return &t->gameObject();
  return nullptr;
}

}  // namespace

Camera* PointerEventData::pressEventCamera() const {
  const Canvas* c = pointerPressRaycast.canvas.get();
  return c ? c->activeCamera() : nullptr;
}

Camera* PointerEventData::enterEventCamera() const {
  const Canvas* c = pointerCurrentRaycast.canvas.get();
  return c ? c->activeCamera() : nullptr;
}

EventSystem* EventSystem::Current() {
  auto& s = Systems();
  return s.empty() ? nullptr : s.front();
}

bool EventSystem::IsPointerOverUI(int pointerId) {
  const EventSystem* es = Current();
  return es && es->IsPointerOverGameObject(pointerId);
}

// Answers from the last processed input, without a new raycast; an unknown pointer is over
// nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = overUi_.find(pointerId);
  return it != overUi_.end() && it->second;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

// Each enabled system adds a hook, but the hook acts only for the current system, so several
// systems do not deliver the same input twice. Without a current engine no hook is added.
void EventSystem::OnEnable() {
  Systems().push_back(this);
  if (Engine::HasCurrent()) {
    hook_ = Engine::Current().AddHook(Phase::Input, kInputHookOrder, "EventSystem", [this] {
      if (Current() == this) Process(InputState::Current());
    });
    hooked_ = true;
  }
}

void EventSystem::OnDisable() {
  std::erase(Systems(), this);
  // During engine shutdown the engine is already gone; its hooks go with it.
  if (hooked_ && Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
  hooked_ = false;
  overUi_.clear();
  // A handler that disables the system mid-delivery still holds its pointer's
  // data: forget the pointers once delivery is over.
  if (processing_) clearPending_ = true;
  else pointers_.clear();
}

namespace {

// Hits in ray-cast order; stops after the first when `firstOnly`.
void Raycast(Vec2 screen, bool firstOnly, std::vector<RaycastResult>& out) {
  if (!World::HasCurrent()) return;
  struct Ref {
    Canvas* canvas;
    std::tuple<int, float, int, int> key;
  };
  std::vector<Ref> canvases;
  for (Canvas* c : Canvas::activeCanvases()) {
    // The graphics of such a canvas are collected by the canvas that draws it; testing both would
    // report them twice.
    if (c->drawingCanvas() != c) continue;
    const Camera* cam = c->activeCamera();
    // The key compares overlay before camera canvases, then camera depth, sorting layer and
    // sorting order. An overlay canvas with order -5 has a key starting with 1 and so beats a
    // camera canvas with order 100, whose key starts with 0.
    canvases.push_back({c,
                        {cam ? 0 : 1, cam ? cam->depth : 0.0f, SortingLayer::GetLayerValueFromID(c->sortingLayerID()),
                         c->sortingOrder()}});
  }
  // Topmost first; equal keys: later in the hierarchy is on top.
  std::sort(canvases.begin(), canvases.end(), [](const Ref& a, const Ref& b) {
    if (a.key != b.key) return a.key > b.key;
    return a.canvas->hierarchyPath() > b.canvas->hierarchyPath();
  });

  for (const Ref& ref : canvases) {
    Canvas* c = ref.canvas;
    if (!InsideInclusive(c->pixelRect(), screen)) continue;
    Vec3 world;
    if (!c->ScreenToWorld(screen, world)) continue;
    const auto entries = c->CollectGraphics();
    // Backwards, because the graphic drawn last is on top.
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
      const Canvas::Entry& e = entries[static_cast<size_t>(i)];
      Graphic* g = e.graphic;
      if (!g->raycastTarget || !e.blocksRaycasts) continue;
      if (e.clipped && !InsideInclusive(e.clip, screen)) continue;
      const Vec2 local = g->transform().InverseTransformPoint(world).xy();
      if (!g->HitTestLocal(local)) continue;
      RaycastResult r;
      r.gameObject = &g->gameObject();
      r.graphic = g;
      r.canvas = c;
      r.screenPosition = screen;
      r.worldPosition = world;
      // Position in this canvas's draw order, so depths of different canvases cannot be compared.
      r.depth = i;
      out.push_back(r);
      if (firstOnly) return;
    }
  }
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
  std::vector<RaycastResult> out;
  Raycast(screen, false, out);
  return out;
}

RaycastResult EventSystem::RaycastTop(Vec2 screen) {
  std::vector<RaycastResult> out;
  Raycast(screen, true, out);
  return out.empty() ? RaycastResult{} : out.front();
}

PointerEventData& EventSystem::Data(int id, bool& created) {
  auto [it, inserted] = pointers_.try_emplace(id);
  created = inserted;
  if (inserted) it->second.pointerId = id;
  return it->second;
}

// While processing_ is set, references into pointers_ are in use. OnDisable then only sets
// clearPending_, and the pointers are cleared here once no handler is running.
void EventSystem::Process(const InputState& input) {
  processing_ = true;
  ProcessPointers(input);
  processing_ = false;
  if (clearPending_) {
    clearPending_ = false;
    pointers_.clear();
  }
}

void EventSystem::ProcessPointers(const InputState& input) {
  // Hit tests need up-to-date rectangles, so the layout comes before any raycast.
  Canvas::ForceUpdateCanvases();
  overUi_.clear();

  std::set<int> seen;
  std::vector<int> finished;
  for (const Touch& t : input.touches()) {
    if (clearPending_) return;  // a handler disabled this system
    bool created = false;
    PointerEventData& d = Data(t.fingerId, created);
    seen.insert(t.fingerId);
    const bool began = t.phase == TouchPhase::Began;
    const bool canceled = t.phase == TouchPhase::Canceled;
    const bool ended = t.phase == TouchPhase::Ended || canceled;
    // A new pointer has no earlier position, and a finger that lands again would otherwise report
    // the jump from its last one.
    if (created || began) {
      d.delta = {};
    } else {
      // Has to be computed before d.position is overwritten below.
      d.delta = t.position - d.position;
    }
    d.position = t.position;
    d.button = PointerButton::Left;
    d.pointerCurrentRaycast = RaycastTop(d.position);
    overUi_[t.fingerId] = d.pointerCurrentRaycast.isValid();
    ProcessPress(d, began, ended, canceled, true);
    if (!ended) {
      ProcessMove(d);
      ProcessDrag(d);
    } else {
      // Erased after the loop; until then its id is also in seen, so it is not released a second
      // time as vanished.
      finished.push_back(t.fingerId);
    }
  }
  // Fingers that vanished without an end (the input was reset) end as cancelled.
  std::vector<int> vanished;
  // Ids are gathered first because releasing erases from pointers_, which must not happen during
  // this loop. Negative ids belong to the mouse and are left alone.
  for (const auto& [id, d] : pointers_)
    if (id >= 0 && !seen.count(id)) vanished.push_back(id);
  for (int id : vanished) ReleaseAndForget(id);
  for (int id : finished) pointers_.erase(id);

  if (clearPending_) return;
  if (input.mousePresent()) {
    const Vec2 pos = input.mousePosition();
    // One raycast serves all three buttons, since they share the cursor position.
    const RaycastResult hit = RaycastTop(pos);
    for (int b = 0; b < 3 && !clearPending_; ++b) {
      const int id = -1 - b;
      bool created = false;
      PointerEventData& d = Data(id, created);
      d.delta = created ? Vec2{} : pos - d.position;
      d.position = pos;
      d.button = static_cast<PointerButton>(b);
      d.pointerCurrentRaycast = hit;
      d.scrollDelta = b == 0 ? input.mouseScrollDelta() : Vec2{};
      overUi_[id] = hit.isValid();
      ProcessPress(d, input.GetMouseButtonDown(b), input.GetMouseButtonUp(b), false, false);
      if (b == 0) ProcessMove(d);  // the cursor hovers once, with the left button's data
      ProcessDrag(d);
      if (b == 0) ProcessScroll(d);
    }
  } else {
    // With the mouse gone, its buttons are cancelled like vanished fingers, so no press or drag
    // stays open.
    for (int id = -1; id >= -3; --id)
      if (pointers_.count(id)) ReleaseAndForget(id);
  }
}

void EventSystem::ReleaseAndForget(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Released and cancelled together: up, end-drag and exit handlers get their calls, but no click
  // follows. Passing touch as true also clears the hover of a mouse pointer.
  ProcessPress(it->second, false, true, true, true);
  pointers_.erase(id);
}

// Both pressed and released can be true in one frame. The press is handled first, so a quick tap
// still gives down, up and click in order.
void EventSystem::ProcessPress(PointerEventData& d, bool pressed, bool released, bool canceled, bool touch) {
  GameObject* current = d.pointerCurrentRaycast.gameObject.get();
  if (pressed) {
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // A finger does not hover before it lands, so enter is delivered here, ahead of pointer down.
    if (touch && d.pointerEnter.get() != current) HandleExitAndEnter(d, current);

    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // If nothing takes the down event, the object that would take the click counts as pressed, so
    // handling clicks alone is enough to be clickable.
    if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    const double now = Time::realtimeAsDouble();
    // Each press is measured from the one before it: presses on one object at 0.0, 0.2 and 0.4
    // seconds count 1, 2, 3, while a gap of 0.35 or another object starts again at 1.
    if (newPressed && newPressed == d.lastPress.get() && now - d.clickTime < kMultiClickSeconds) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = newPressed;
    d.lastPress = newPressed;
    d.rawPointerPress = current;
    // The drag target is found separately and may be another object than the pressed one, such as
    // a draggable panel around a button.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    if (GameObject* drag = d.pointerDrag.get())
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(
          drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
  }
  if (released) {
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Re-read: the up handler may have destroyed what was hit.
    current = d.pointerCurrentRaycast.gameObject.get();
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    GameObject* pressedObject = d.pointerPress.get();
    // A click needs the release to lead to the object that was pressed. A drag taken over by
    // another object has cleared pointerPress by now, so it ends without a click.
    if (!canceled && pressedObject && pressedObject == clickTarget && d.eligibleForClick)
      ExecuteEvents::Execute<IPointerClickHandler>(pressedObject,
                                                   [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    if (d.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
    if (touch) {
      HandleExitAndEnter(d, nullptr);  // a lifted finger hovers nothing
    } else if (d.pointerId == -1 && current != d.pointerEnter.get()) {
      HandleExitAndEnter(d, nullptr);
      HandleExitAndEnter(d, current);
    }
  }
}

void EventSystem::ProcessMove(PointerEventData& d) { HandleExitAndEnter(d, d.pointerCurrentRaycast.gameObject.get()); }

void EventSystem::ProcessDrag(PointerEventData& d) {
  // A pointer at rest sends no drag events, even in the middle of a drag.
  if (!d.pointerDrag.get() || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100
    // and starts the drag.
    const bool far = (d.position - d.pressPosition).SqrLength() >= threshold * threshold;
    if (!d.useDragThreshold || far) {
      ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      // Set after the handlers, so OnBeginDrag still sees dragging as false.
      d.dragging = true;
    }
  }
  if (!d.dragging) return;
  // A drag on another object takes the press away: the pressed object gets its up event now and no
  // click later. If both are the same object, the press stays and a click can still follow the
  // drag.
  if (d.pointerPress.get() != d.pointerDrag.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::ProcessScroll(PointerEventData& d) {
  if (d.scrollDelta.SqrLength() <= 0) return;
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.gameObject.get(),
                                                  [&](IScrollHandler& h) { h.OnScroll(d); });
}

// Sends exit and enter only for the part of the tree that changes. Moving from A/B to A/C exits B
// and enters C, while their common parent A hears nothing. With no new target, everything hovered
// is exited.
void EventSystem::HandleExitAndEnter(PointerEventData& d, GameObject* newEnter) {
  GameObject* oldEnter = d.pointerEnter.get();
  if (!newEnter || !oldEnter) {
    // Leave everything still hovered (innermost first), including objects
    // whose enter target is already gone.
    auto hovered = d.hovered;
    // Emptied before the exit handlers run, so the list no longer names objects that are being
    // left; the loop works on the copy.
    d.hovered.clear();
    for (const auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    if (!newEnter) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (oldEnter && oldEnter == newEnter) return;
  GameObject* common = FindCommonRoot(oldEnter, newEnter);
  if (oldEnter) {
    for (Transform* t = &oldEnter->transform(); t; t = t->parent()) {
      GameObject* go = &t->gameObject();
      if (go == common) break;
      ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
      // Also drops handles to objects that have since been destroyed.
      std::erase_if(d.hovered, [&](const Handle<GameObject>& h) { return h.get() == go || !h.get(); });
    }
  }
  // The target and the hovered list are updated before the enter handlers run, so these see the
  // new state.
  d.pointerEnter = newEnter;
  std::vector<GameObject*> entered;
  for (Transform* t = &newEnter->transform(); t; t = t->parent()) {
    GameObject* go = &t->gameObject();
    if (go == common) break;
    entered.push_back(go);
  }
  // Kept innermost first: the newly entered objects are all deeper than
  // what stays hovered.
  d.hovered.insert(d.hovered.begin(), entered.begin(), entered.end());
  for (GameObject* go : entered)
    ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
}

}  // namespace eng
