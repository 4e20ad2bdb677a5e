#pragma once
// 2D physics behind components, on Box2D (private to this module).
//   Collider2D (BoxCollider2D, CircleCollider2D, PolygonCollider2D): a shape
//     in the object's space (offset, size/radius/points, scaled by the
//     transform), trigger flag, enabled flag, world AABB `bounds()`.
//   Rigidbody2D: dynamic / kinematic / static body on the same object; the
//     object's colliders (and those of children without their own body) attach to it.
//   A collider without a body is a static body that follows its transform.
//   TargetJoint2D: pulls its object's body towards a target point (a spring
//     with a maximum force).
// Steps: one per fixed step (0.02 s of game time; none at time scale 0),
// after FixedUpdate. Before a step, bodies whose transform was moved by code
// are teleported there; after it, dynamic and kinematic bodies write their
// pose back into the transform. World units are the game's units.
// Main thread only. InstallPhysics(engine) must run before colliders are used.
#include <memory>
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/component.h"

namespace eng {

class Engine;
class PhysicsWorld;
class Rigidbody2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Collider2D : public Component {
public:
  ~Collider2D() override;
  Vec2 offset() const { return offset_; }
  void set_offset(Vec2 o) {
    offset_ = o;
    MarkDirty();
  }
  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool t) {
    isTrigger_ = t;
    MarkDirty();
  }
  // World-space axis-aligned bounds of the shape as it is now.
  Bounds bounds() const;
  // True when the world point lies inside the shape.
  bool OverlapPoint(Vec2 worldPoint) const;
  Rigidbody2D* attachedRigidbody() const;

protected:
  Collider2D();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void MarkDirty();
  // Convex pieces in the object's local space (before scale and offset are applied).
  virtual void BuildShapes(std::vector<std::vector<Vec2>>& polygons,
                           std::vector<std::pair<Vec2, float>>& circles) const = 0;

private:
  friend class PhysicsWorld;
  friend class Physics2D;
  struct Impl;  // the Box2D side, private to the physics module
  // Order of creation; the point query sorts by it so results are stable.
  uint64_t sequence() const { return sequence_; }
  Vec2 offset_{};
  bool isTrigger_ = false;
  uint64_t sequence_;
  std::unique_ptr<Impl> impl_;
};

class BoxCollider2D : public Collider2D {
public:
  explicit BoxCollider2D(Vec2 size = {1, 1}) : size_(size) {}
  Vec2 size() const { return size_; }
  void set_size(Vec2 s) {
    size_ = s;
    MarkDirty();
  }
protected:
  void BuildShapes(std::vector<std::vector<Vec2>>& polys, std::vector<std::pair<Vec2, float>>& circles) const override;
private:
  Vec2 size_;
};

class CircleCollider2D : public Collider2D {
public:
  explicit CircleCollider2D(float radius = 0.5f) : radius_(radius) {}
  float radius() const { return radius_; }
  void set_radius(float r) {
    radius_ = r;
    MarkDirty();
  }
protected:
  void BuildShapes(std::vector<std::vector<Vec2>>& polys, std::vector<std::pair<Vec2, float>>& circles) const override;
private:
  float radius_;
};

// Any simple polygon (convex or not); it is split into triangles.
class PolygonCollider2D : public Collider2D {
public:
  explicit PolygonCollider2D(std::vector<Vec2> points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
      : points_(std::move(points)) {}
  const std::vector<Vec2>& points() const { return points_; }
  void set_points(std::vector<Vec2> p) {
    points_ = std::move(p);
    MarkDirty();
  }
protected:
  void BuildShapes(std::vector<std::vector<Vec2>>& polys, std::vector<std::pair<Vec2, float>>& circles) const override;
private:
  std::vector<Vec2> points_;
};

class Rigidbody2D : public Component {
public:
  explicit Rigidbody2D(RigidbodyType2D type = RigidbodyType2D::Dynamic);
  ~Rigidbody2D() override;
  RigidbodyType2D bodyType() const { return type_; }
  void set_bodyType(RigidbodyType2D t);
  Vec2 velocity() const;
  void set_velocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void set_angularVelocity(float degPerSec);
  float gravityScale() const { return gravityScale_; }
  void set_gravityScale(float g);
  float drag() const { return drag_; }
  void set_drag(float d);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float d);
  float mass() const;
  void set_mass(float m);
  bool freezeRotation() const { return freezeRotation_; }
  void set_freezeRotation(bool f);
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Kinematic bodies: reach this position by the next step.
  void MovePosition(Vec2 position);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  Vec2 position() const;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  friend class PhysicsWorld;
  friend class Collider2D;
  struct Impl;
  RigidbodyType2D type_;
  float gravityScale_ = 1, drag_ = 0, angularDrag_ = 0.05f, mass_ = 1;
  bool freezeRotation_ = false;
  Vec2 pendingVelocity_{};
  std::unique_ptr<Impl> impl_;
};

class TargetJoint2D : public Component {
public:
  TargetJoint2D();
  ~TargetJoint2D() override;
  Vec2 target() const { return target_; }
  void set_target(Vec2 t);
  float maxForce() const { return maxForce_; }
  void set_maxForce(float f);
  float frequency() const { return frequency_; }
  void set_frequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void set_dampingRatio(float r);

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  friend class PhysicsWorld;
  struct Impl;
  Vec2 target_{};
  float maxForce_ = 1000, frequency_ = 5, dampingRatio_ = 1;
  std::unique_ptr<Impl> impl_;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{}, normal{};
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

// Static queries over the installed physics world.
class Physics2D {
public:
  static Vec2 gravity();
  static void set_gravity(Vec2 g);
  // Every enabled collider containing the point, in creation order.
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point);
  static Collider2D* OverlapPoint(Vec2 point);
  // Hits along the ray up to `distance`, nearest first. A zero direction
  // tests the origin point only.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = 1e6f);
  // Steps the installed world now (tests); the engine normally does it.
  static void Simulate(float seconds);
};

// Creates the physics world and wires its step into the engine's fixed steps.
void InstallPhysics(Engine& engine);

}  // namespace eng
