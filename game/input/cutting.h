#pragma once
// Cutting: whether a finger swept through every one of a set of points in
// one stroke (a cut along a line). Each point object gets a trigger circle
// of cuttingPointRadius and a Cutting::CuttingPoint on creation; a drag
// that passes over a point's box cuts it (partialComplete), and the last one
// completes the cut (completed). Points may be passed in any order.
//
// One stroke is one finger: the first finger that cuts a point owns the
// stroke until it lifts; other fingers neither cut nor reset it meanwhile,
// so two fingers never add up to one cut. The owner's lift before the end
// loses the unfinished cut (every point uncut again). After completion
// nothing changes until Initialize().
//
// The point objects are read on creation: build the object inactive, set
// cuttingPointObjects, then activate it. A template's builder sets them on
// each fresh tree; instantiation copies only the radius. Main thread only.
#include <memory>
#include <vector>

#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/physics/physics.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/input/pointer_info.h"

namespace eng {
class GameObject;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct CuttingSettings {
  // Radius of each point's hit circle, world units (serialized setting).
  float cuttingPointRadius = 0.2f;
};

class Cutting : public eng::WithSettings<eng::Component, CuttingSettings> {
public:
  // On each point object: its state and hit circle.
  class CuttingPoint : public eng::Component {
  public:
    CuttingPoint() { wantsUpdates_ = false; }
    bool isCut = false;
    eng::Handle<eng::CircleCollider2D> col;
    // The position (x, y) lies in the axis-aligned box of the circle.
    bool IsPassThrough(eng::Vec3 position) const;
  };

  Cutting() { wantsUpdates_ = false; }

  // --- serialized settings
  // The points the stroke must pass.
  std::vector<eng::Handle<eng::GameObject>> cuttingPointObjects;

  // One per point object, in the same order (built on creation).
  std::vector<eng::Handle<CuttingPoint>> cuttingPoints;
  int maxCutCount() const { return static_cast<int>(cuttingPoints.size()); }
  int cutCount() const { return _cutCount; }
  bool isComplete = false;

  // The whole cut is done.
  eng::Event<> completed{"Cutting.completed"};
  // One point was cut.
  eng::Event<CuttingPoint&> partialComplete{"Cutting.partialComplete"};

  // Not complete, nothing cut, no stroke.
  void Initialize();
  // Cuts every uncut point whose box holds the position, in list order.
  void CheckAndCut(eng::Vec3 pointerPosition);

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnDragged(PointerActionInfo& pointer);
  void OnReleased(PointerActionInfo& pointer);
  void Cut(CuttingPoint& point);

  int _cutCount = 0;
  // The finger whose stroke this is; empty until a point is cut.
  std::shared_ptr<PointerActionInfo> _strokePointer;
};

}  // namespace nautilo
