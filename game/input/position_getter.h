#pragma once
// PositionGetter: where the next spawned thing appears. Small strategy
// objects handed to spawners (InteractableObjectController) and games:
//
//   PositionGetter_None                 the zero vector
//   PositionGetter_Point                one fixed point
//   PositionGetter_RandomPointInBounds  uniform in a box, bounds included
//                                       (x, then y, then z drawn)
//   PositionGetter_RandomPoints         one of a list of points, uniformly
//
// GetPosition() gives nullopt when there is no position to offer (random
// points over an empty list): the caller skips that spawn. Random draws come
// from the global stream (eng::Random::Current()), so a seeded run repeats.
// Plain objects; main thread only.
#include <optional>
#include <utility>
#include <vector>

#include "eng/core/math.h"

namespace nautilo {

class PositionGetter {
public:
  virtual ~PositionGetter() = default;
  virtual std::optional<eng::Vec3> GetPosition() = 0;
};

class PositionGetter_None : public PositionGetter {
public:
  std::optional<eng::Vec3> GetPosition() override { return eng::Vec3{0, 0, 0}; }
};

class PositionGetter_Point : public PositionGetter {
public:
  explicit PositionGetter_Point(eng::Vec3 point) : _point(point) {}
  std::optional<eng::Vec3> GetPosition() override { return _point; }

private:
  eng::Vec3 _point;
};

class PositionGetter_RandomPointInBounds : public PositionGetter {
public:
  explicit PositionGetter_RandomPointInBounds(const eng::Bounds& bounds) : _bounds(bounds) {}
  void SetBounds(const eng::Bounds& bounds) { _bounds = bounds; }
  std::optional<eng::Vec3> GetPosition() override;

private:
  eng::Bounds _bounds;
};

class PositionGetter_RandomPoints : public PositionGetter {
public:
  explicit PositionGetter_RandomPoints(std::vector<eng::Vec3> points) : _points(std::move(points)) {}
  std::optional<eng::Vec3> GetPosition() override;

private:
  std::vector<eng::Vec3> _points;
};

}  // namespace nautilo
