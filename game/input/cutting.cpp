/*
 * Turns configured objects into hit points and marks them cut as a pointer is dragged over them.
 * Each drag event goes from OnDragged through CheckAndCut to Cut, and these share the cut count,
 * the completion flag and the finger that owns the stroke. Initialize clears that state together
 * with the points' flags, and OnReleased uses it to discard an unfinished stroke.
 */
#include "game/input/cutting.h"

#include "eng/scene/game_object.h"
#include "game/input/input_controller.h"
#include "game/input/pointer_extension_method.h"

namespace nautilo {

bool Cutting::CuttingPoint::IsPassThrough(eng::Vec3 position) const {
  const eng::CircleCollider2D* c = col.get();
  // Tests the collider's bounds, not the circle, so the corners count: unscaled, with radius 0.2
  // at (1, 1), the point (1.19, 1.19) passes although it is about 0.27 from the centre.
  return c && c->bounds().Contains2D(position.xy());
}

void Cutting::Awake() {
  cuttingPoints.clear();
  for (const eng::Handle<eng::GameObject>& h : cuttingPointObjects) {
    eng::GameObject* go = h.get();
    if (!go) continue;
    auto* circle = go->AddComponent<eng::CircleCollider2D>(cuttingPointRadius);
    circle->set_isTrigger(true);
    auto* point = go->AddComponent<CuttingPoint>();
    point->col = circle;
    cuttingPoints.emplace_back(point);
  }
}

void Cutting::OnEnable() {
  InputController* input = InputController::Instance();
  input->dragged.Add(this, &Cutting::OnDragged);
  input->released.Add(this, &Cutting::OnReleased);
}

void Cutting::OnDisable() {
  // At shutdown the input controller may be gone already; never make one here.
  if (InputController* input = Singleton<InputController>::Instance()) {
    input->dragged.Remove(this, &Cutting::OnDragged);
    input->released.Remove(this, &Cutting::OnReleased);
  }
}

void Cutting::Initialize() {
  isComplete = false;
  _cutCount = 0;
  _strokePointer.reset();
  for (const eng::Handle<CuttingPoint>& h : cuttingPoints)
    if (CuttingPoint* p = h.get()) p->isCut = false;
}

void Cutting::CheckAndCut(eng::Vec3 pointerPosition) {
  // Handles: a partialComplete handler may destroy points.
  const std::vector<eng::Handle<CuttingPoint>> points = cuttingPoints;
  for (const eng::Handle<CuttingPoint>& h : points) {
    CuttingPoint* p = h.get();
    if (p && !p->isCut && p->IsPassThrough(pointerPosition)) Cut(*p);
  }
}

void Cutting::Cut(CuttingPoint& point) {
  point.isCut = true;
  ++_cutCount;
  partialComplete.Invoke(point);
  // Read after the partialComplete handlers have run, so one that calls Initialize sets the count
  // back to 0 and the cut does not complete.
  if (_cutCount == maxCutCount()) {
    isComplete = true;
    completed.Invoke();
  }
}

void Cutting::OnDragged(PointerActionInfo& pointer) {
  if (isComplete) return;
  if (_strokePointer && _strokePointer.get() != &pointer) return;
  const int before = _cutCount;
  CheckAndCut(eng::Vec3(PointerExtensionMethod::WrapPointer(pointer).worldPosition, 0));
  // The count tells whether this event cut something: 0 before and 2 after makes this finger the
  // owner, while a drag that misses claims nothing.
  if (!_strokePointer && _cutCount > before && !isComplete) _strokePointer = pointer.shared();
}

void Cutting::OnReleased(PointerActionInfo& pointer) {
  if (isComplete) return;
  if (_strokePointer && _strokePointer.get() != &pointer) return;
  Initialize();
}

}  // namespace nautilo
