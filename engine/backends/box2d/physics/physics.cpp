/*
 * Runs 2D bodies, colliders and drag joints on a Box2D world and keeps them in step with the
 * scene's transforms. Components join the one PhysicsWorld when enabled and leave it when
 * disabled; without a world, enabling just warns. A step copies moved transforms into Box2D,
 * solves, and writes the poses back; overlap and ray queries run the same copy first, so they see
 * objects moved since the last step. Poses remembered in the Impl structs tell a move made by code
 * from one made by the solver. Box2D pointers kept there go stale once the shutdown hook drops the
 * world, so check W() before following them.
 */
#include "eng/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"

namespace eng {

// Either body equals ownBody (a static body made for this collider) or it is borrowed from the
// Rigidbody2D in `attached` and ownBody is null. Only ownBody may be destroyed from here.
struct Collider2D::Impl {
  b2Body* ownBody = nullptr;  // static body when no Rigidbody2D carries the collider
  b2Body* body = nullptr;     // the body the fixtures are on
  Handle<Rigidbody2D> attached;
  std::vector<b2Fixture*> fixtures;
  // The fixtures no longer match the shape; the next SyncCollider rebuilds them and clears this.
  bool dirty = true;
  // True while the collider is in the world's list. It stays false when enabled without a world,
  // which lets OnDisable skip the clean-up.
  bool registered = false;
  Vec3 lastPos, lastScale;
  Quat lastRot;
  Mat4 lastRelative;
};

// lastPos and lastAngle (degrees) hold the pose both sides last agreed on. A transform that
// differs from them was moved by code.
struct Rigidbody2D::Impl {
  b2Body* body = nullptr;
  Vec3 lastPos;
  float lastAngle = 0;
  bool hasMoveTarget = false;
  Vec2 moveTarget;
};

struct TargetJoint2D::Impl {
  b2MouseJoint* joint = nullptr;
  // Set once code has chosen a target, so OnEnable does not replace it with the object's position.
  bool targetSet = false;
};

// ---------------------------------------------------------------- the world

class PhysicsWorld {
public:
  // `ground` is a static body without fixtures. A mouse joint needs two bodies, and this one
  // serves as the fixed end.
  PhysicsWorld() : world(b2Vec2(0, -9.81f)) {
    b2BodyDef def;
    ground = world.CreateBody(&def);
  }
  void Step(float dt);
  void SyncTransforms();
  void WriteBack();
  void MarkAllCollidersDirty();
  void ForgetBody(b2Body* body);
  void SyncCollider(Collider2D& c);
  void SyncBody(Rigidbody2D& rb);
  void SyncJoint(TargetJoint2D& j);
  static void ApplyMass(Rigidbody2D& rb);
  static void DestroyFixtures(Collider2D::Impl& im);

  b2World world;
  b2Body* ground;
  std::vector<Collider2D*> colliders;
  std::vector<Rigidbody2D*> bodies;
  std::vector<TargetJoint2D*> joints;
  // Starts at 1 because a collider's sequence of 0 means that it has no number yet.
  uint64_t nextSequence = 1;

  static inline std::unique_ptr<PhysicsWorld> current;
};

namespace {
PhysicsWorld* W() { return PhysicsWorld::current.get(); }
b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
float ZRadians(const Transform& t) { return t.eulerAngles().z * kDeg2Rad; }
// The tolerance is absolute. From 16 upwards neighbouring floats lie farther apart than 1e-6, so
// there this amounts to exact equality.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-6f; }
bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

void WarnNoWorld() {
  static bool warned = false;
  if (!warned) {
    warned = true;
    Log::Warning("physics: no physics world installed (call InstallPhysics); colliders do nothing");
  }
}

template <class T> void EraseValue(std::vector<T*>& v, T* p) { v.erase(std::remove(v.begin(), v.end(), p), v.end()); }

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise. For
// (0,0), (1,0), (0,1) it gives 1 * 1 - 0 * 0 = 1.
double Cross(Vec2 o, Vec2 a, Vec2 b) {
  return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

// Works for either winding: the point is outside only if it lies left of one edge and right of
// another. A point on an edge counts as inside.
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping of a simple polygon into triangles.
void Triangulate(std::vector<Vec2> pts, std::vector<std::vector<Vec2>>& out) {
  if (pts.size() < 3) return;
  double area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2& a = pts[i];
    const Vec2& b = pts[(i + 1) % pts.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  // The tests below take a positive Cross as a convex corner, so the points must run
  // counter-clockwise. The square (0,0), (0,1), (1,1), (1,0) sums to -2 and is reversed.
  if (area < 0) std::reverse(pts.begin(), pts.end());
  if (pts.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
    // Convex already? Then keep it whole.
    bool convex = true;
    for (size_t i = 0; i < pts.size() && convex; ++i)
      convex = Cross(pts[i], pts[(i + 1) % pts.size()], pts[(i + 2) % pts.size()]) >= 0;
    if (convex) {
      out.push_back(pts);
      return;
    }
  }
  std::vector<Vec2> poly = pts;
  size_t guard = 0;
  // Each pass cuts off one corner, so a polygon of n points ends as n - 2 triangles if an ear is
  // found every time.
  while (poly.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < poly.size(); ++i) {
      Vec2 a = poly[(i + poly.size() - 1) % poly.size()], b = poly[i], c = poly[(i + 1) % poly.size()];
      // A reflex or straight corner cannot be an ear.
      if (Cross(a, b, c) <= 0) continue;
      bool inside = false;
      for (const Vec2& p : poly) {
        // Compared by value, so another point at the same place as a corner does not block the ear
        // either.
        if (p == a || p == b || p == c) continue;
        if (PointInTriangle(p, a, b, c)) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.push_back({a, b, c});
      // Only the tip b goes; a and c stay and become neighbours.
      poly.erase(poly.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what we have
  }
  if (poly.size() == 3) out.push_back(poly);
}

// Box2D asserts on degenerate polygons: only hand it pieces with real area
// and vertices farther apart than its weld distance.
bool UsablePolygon(const std::vector<Vec2>& p) {
  if (p.size() < 3 || p.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  double area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& a = p[i];
    const Vec2& b = p[(i + 1) % p.size()];
    // The factors 0.01 and 100 cancel out, leaving b2_linearSlop squared: a piece is refused when
    // two neighbouring vertices are closer than b2_linearSlop.
    if ((a - b).SqrLength() < 0.01f * b2_linearSlop * b2_linearSlop * 100) return false;
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::fabs(area) * 0.5 > 1e-6;
}
}  // namespace

// ---------------------------------------------------------------- collider

Collider2D::Collider2D() : impl_(std::make_unique<Impl>()) { sequence_ = 0; }
// Defaulted here, where Impl is complete, as unique_ptr needs in order to delete it.
Collider2D::~Collider2D() = default;

void Collider2D::MarkDirty() { impl_->dirty = true; }

// As of the last sync: a new parent shows up here once SyncCollider has run.
Rigidbody2D* Collider2D::attachedRigidbody() const { return impl_->attached.get(); }

// Takes the collider off its body. Fixtures go one by one because a borrowed body lives on without
// them; an own body is destroyed as well. Without a world the pointers are just dropped, since
// Box2D has freed what they pointed to.
void PhysicsWorld::DestroyFixtures(Collider2D::Impl& im) {
  if (im.body && W()) {
    for (b2Fixture* f : im.fixtures) im.body->DestroyFixture(f);
  }
  im.fixtures.clear();
  if (im.ownBody && W()) W()->world.DestroyBody(im.ownBody);
  im.ownBody = nullptr;
  im.body = nullptr;
  im.attached.reset();
}

void Collider2D::OnEnable() {
  PhysicsWorld* w = W();
  if (!w) {
    WarnNoWorld();
    return;
  }
  // Numbered once, on the first enable, so a collider keeps its place in query results when it is
  // switched off and on again.
  if (sequence_ == 0) sequence_ = w->nextSequence++;
  w->colliders.push_back(this);
  impl_->registered = true;
  impl_->dirty = true;
  // Syncs at once, so the collider has its fixtures before OnEnable returns.
  w->SyncTransforms();
}

void Collider2D::OnDisable() {
  if (!impl_->registered) return;
  impl_->registered = false;
  if (PhysicsWorld* w = W()) {
    EraseValue(w->colliders, this);
    // Read before DestroyFixtures, which clears `attached`. Removing a fixture makes Box2D work
    // out the mass from density again, so the chosen mass has to be put back afterwards.
    Rigidbody2D* rb = impl_->attached.get();
    PhysicsWorld::DestroyFixtures(*impl_);
    if (rb && rb->impl_->body) PhysicsWorld::ApplyMass(*rb);
  }
}

void Collider2D::OnDestroy() {}

// Rebuilds the fixtures when the shape, its pose relative to the body, or the
// body it belongs to changed; moves a bodiless collider's static body along.
void PhysicsWorld::SyncCollider(Collider2D& c) {
  Collider2D::Impl& im = *c.impl_;
  Transform& t = c.transform();
  Rigidbody2D* rb = c.gameObject().GetComponentInParent<Rigidbody2D>();
  // A Rigidbody2D without a live body, such as a disabled one, counts as none: the collider then
  // stands on its own static body.
  if (rb && !rb->impl_->body) rb = nullptr;

  Vec3 pos = t.position();
  Quat rot = t.rotation();
  Vec3 scale = t.lossyScale();

  if (!rb) {
    if (im.attached.get() || !im.ownBody) {
      DestroyFixtures(im);
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = B(pos.xy());
      def.angle = ZRadians(t);
      im.ownBody = world.CreateBody(&def);
      im.body = im.ownBody;
      im.dirty = true;
    } else if (!Near(pos, im.lastPos) || Quat::Angle(rot, im.lastRot) > 1e-4f) {
      // A plain move carries the fixtures along with the body, so the shape need not be rebuilt
      // for it.
      im.ownBody->SetTransform(B(pos.xy()), ZRadians(t));
    }
  } else if (im.attached.get() != rb || im.body != rb->impl_->body) {
    DestroyFixtures(im);
    im.attached = rb;
    im.body = rb->impl_->body;
    im.dirty = true;
  }

  // Shape points go into body space; the body frame is (position, z rotation), unscaled.
  Transform& bt = rb ? rb->transform() : t;
  // A Box2D body has no scale, so scale has to go into the shape points. For an unrotated object
  // at (3,4) with scale 2, the local corner (0.5,0.5) becomes (1,1) in body space, and the body
  // puts it at (4,5).
  Mat4 bodyFrame = Mat4::TRS(bt.position(), Quat::EulerZ(bt.eulerAngles().z), {1, 1, 1});
  Mat4 relative = bodyFrame.InverseAffine() * t.localToWorldMatrix();
  // Catches a collider that moved, turned or was scaled relative to its body, which SetTransform
  // on the body cannot express.
  for (int i = 0; i < 16; ++i)
    if (!Near(relative.m[i], im.lastRelative.m[i])) im.dirty = true;

  im.lastPos = pos;
  im.lastRot = rot;
  im.lastScale = scale;
  im.lastRelative = relative;
  if (!im.dirty || !im.body) return;
  im.dirty = false;

  for (b2Fixture* f : im.fixtures) im.body->DestroyFixture(f);
  im.fixtures.clear();

  std::vector<std::vector<Vec2>> polys;
  std::vector<std::pair<Vec2, float>> circles;
  c.BuildShapes(polys, circles);
  // CreateFixture clones the shape it is given, so the definition and the shapes on the stack can
  // be reused. Density 1 only sets how the pieces weigh against each other; ApplyMass scales the
  // total.
  b2FixtureDef fd;
  fd.density = 1;
  fd.friction = 0.4f;
  fd.isSensor = c.isTrigger_;
  // The queries cast this back to the Collider2D, so the fixtures must be gone before the collider
  // is.
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  for (auto& poly : polys) {
    std::vector<Vec2> local;
    local.reserve(poly.size());
    // The offset is in the collider's local space and so is scaled and turned with it. Points are
    // transformed before they are cut, so a mirrored scale that flips the winding is put right by
    // Triangulate.
    for (Vec2 p : poly) local.push_back(relative.MultiplyPoint(Vec3(p + c.offset_, 0)).xy());
    std::vector<std::vector<Vec2>> pieces;
    Triangulate(local, pieces);
    for (auto& piece : pieces) {
      if (!UsablePolygon(piece)) continue;
      b2Vec2 v[b2_maxPolygonVertices];
      for (size_t i = 0; i < piece.size(); ++i) v[i] = B(piece[i]);
      b2PolygonShape shape;
      shape.Set(v, static_cast<int32>(piece.size()));
      fd.shape = &shape;
      im.fixtures.push_back(im.body->CreateFixture(&fd));
    }
  }
  // Box2D has no ellipses, so a circle takes the larger axis: radius 0.5 under scale (2, -3)
  // becomes 1.5.
  float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
  for (auto& [centre, r] : circles) {
    float radius = r * radiusScale;
    if (radius <= 1e-5f) continue;
    b2CircleShape shape;
    shape.m_p = B(relative.MultiplyPoint(Vec3(centre + c.offset_, 0)).xy());
    shape.m_radius = radius;
    fd.shape = &shape;
    im.fixtures.push_back(im.body->CreateFixture(&fd));
  }
  if (rb) ApplyMass(*rb);
}

// The world box around the fixtures, with z at 0. A collider without fixtures gives an empty box
// at its transform's position.
Bounds Collider2D::bounds() const {
  // Only this collider (and its body) needs to be current: syncing the whole
  // world here made a hit test over n colliders cost n squared.
  if (PhysicsWorld* w = W(); w && impl_->registered) {
    Collider2D& self = const_cast<Collider2D&>(*this);
    // The body comes first: the fixtures are read through its pose below.
    if (Rigidbody2D* rb = gameObject().GetComponentInParent<Rigidbody2D>()) w->SyncBody(*rb);
    w->SyncCollider(self);
  }
  bool any = false;
  b2AABB box;
  box.lowerBound.Set(0, 0);
  box.upperBound.Set(0, 0);
  // Box2D pads polygons with a skin radius; bounds are of the shape itself.
  auto add = [&](b2Vec2 lo, b2Vec2 hi) {
    b2AABB a;
    a.lowerBound = lo;
    a.upperBound = hi;
    // The first shape replaces the empty box. Merging with it would stretch a shape from (5,5) to
    // (6,6) all the way down to the origin.
    if (!any) {
      box = a;
      any = true;
    } else {
      box.Combine(a);
    }
  };
  for (b2Fixture* f : impl_->fixtures) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    if (f->GetType() == b2Shape::e_circle) {
      auto* c = static_cast<const b2CircleShape*>(f->GetShape());
      b2Vec2 p = b2Mul(xf, c->m_p);
      add(p - b2Vec2(c->m_radius, c->m_radius), p + b2Vec2(c->m_radius, c->m_radius));
    } else if (f->GetType() == b2Shape::e_polygon) {
      auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
      for (int32 i = 0; i < poly->m_count; ++i) {
        b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
        add(v, v);
      }
    }
  }
  if (!any) {
    Vec3 p = transform().position();
    return Bounds(p, {0, 0, 0});
  }
  return Bounds::FromMinMax({box.lowerBound.x, box.lowerBound.y, 0}, {box.upperBound.x, box.upperBound.y, 0});
}

// Syncs first, so moves made since the last step count. One fixture that contains the point is
// enough.
bool Collider2D::OverlapPoint(Vec2 p) const {
  if (PhysicsWorld* w = W()) w->SyncTransforms();
  for (b2Fixture* f : impl_->fixtures)
    if (f->TestPoint(B(p))) return true;
  return false;
}

// Counter-clockwise around the local origin; SyncCollider adds the offset. Size (2,1) gives
// corners at x = ±1 and y = ±0.5.
void BoxCollider2D::BuildShapes(std::vector<std::vector<Vec2>>& polys, std::vector<std::pair<Vec2, float>>&) const {
  float hx = size_.x / 2, hy = size_.y / 2;
  polys.push_back({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
}

void CircleCollider2D::BuildShapes(std::vector<std::vector<Vec2>>&,
                                   std::vector<std::pair<Vec2, float>>& circles) const {
  circles.push_back({{0, 0}, radius_});
}

// The points may be concave and run in either direction, as Triangulate sorts that out; fewer than
// three give no fixture.
void PolygonCollider2D::BuildShapes(std::vector<std::vector<Vec2>>& polys, std::vector<std::pair<Vec2, float>>&) const {
  polys.push_back(points_);
}

}  // namespace eng

namespace eng {

// Fixtures and joints die with their body: forget them first.
void PhysicsWorld::ForgetBody(b2Body* body) {
  for (Collider2D* c : colliders) {
    if (c->impl_->body == body) {
      c->impl_->fixtures.clear();
      c->impl_->body = nullptr;
      c->impl_->attached.reset();
      // The next sync finds no body and builds the fixtures again, on another Rigidbody2D's body
      // or on a static one.
      c->impl_->dirty = true;
    }
  }
  // The Rigidbody2D is body B of these joints; A is the ground. With the pointer cleared,
  // SyncJoint makes a new joint once there is a body again.
  for (TargetJoint2D* j : joints)
    if (j->impl_->joint && j->impl_->joint->GetBodyB() == body) j->impl_->joint = nullptr;
}

void PhysicsWorld::MarkAllCollidersDirty() {
  for (Collider2D* c : colliders) c->impl_->dirty = true;
}

// ---------------------------------------------------------------- rigid body

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
  b2Body* body = rb.impl_->body;
  if (!body || rb.type_ != RigidbodyType2D::Dynamic) return;
  // Gets mass and inertia from the fixtures first, then scales both. A 2 x 1 box at density 1 has
  // mass 2 and inertia 0.833 about its centre; a chosen mass of 6 scales that by 3, to 2.5. A body
  // without fixtures has no mass to divide by and keeps its inertia as it is.
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  float m = std::max(rb.mass_, 1e-4f);
  // Keep the shape's inertia distribution, scaled to the chosen mass.
  md.I = md.mass > 0 ? md.I * (m / md.mass) : md.I;
  md.mass = m;
  body->SetMassData(&md);
}

static b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

Rigidbody2D::Rigidbody2D(RigidbodyType2D type) : type_(type), impl_(std::make_unique<Impl>()) {}
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
  PhysicsWorld* w = W();
  if (!w) {
    WarnNoWorld();
    return;
  }
  if (!impl_) impl_ = std::make_unique<Impl>();
  Transform& t = transform();
  b2BodyDef def;
  def.type = ToB2(type_);
  def.position = B(t.position().xy());
  def.angle = ZRadians(t);
  def.gravityScale = gravityScale_;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.fixedRotation = freezeRotation_;
  // The velocity set while there was no body, or saved by OnDisable.
  def.linearVelocity = B(pendingVelocity_);
  impl_->body = w->world.CreateBody(&def);
  // Recorded now, so the sync below does not take the fresh body for a moved one.
  impl_->lastPos = t.position();
  impl_->lastAngle = t.eulerAngles().z;
  w->bodies.push_back(this);
  w->MarkAllCollidersDirty();
  PhysicsWorld::ApplyMass(*this);
  w->SyncTransforms();
}

void Rigidbody2D::OnDisable() {
  PhysicsWorld* w = W();
  if (!w || !impl_ || !impl_->body) return;
  // Kept for the next OnEnable, as the body goes away. Spin is not carried over.
  pendingVelocity_ = V(impl_->body->GetLinearVelocity());
  // Must come before DestroyBody, which frees the fixtures and joints that colliders and target
  // joints still point to.
  w->ForgetBody(impl_->body);
  w->world.DestroyBody(impl_->body);
  impl_->body = nullptr;
  EraseValue(w->bodies, this);
}

void Rigidbody2D::OnDestroy() {}

// The live body or nullptr. W() is checked too because impl_->body is not cleared when the world
// is dropped at shutdown.
#define RB_BODY (impl_ && impl_->body && W() ? impl_->body : nullptr)

void Rigidbody2D::set_bodyType(RigidbodyType2D t) {
  type_ = t;
  if (b2Body* b = RB_BODY) {
    b->SetType(ToB2(t));
    // Changing the type makes Box2D derive the mass from density again, so the chosen mass is set
    // once more.
    PhysicsWorld::ApplyMass(*this);
  }
}
Vec2 Rigidbody2D::velocity() const {
  b2Body* b = RB_BODY;
  return b ? V(b->GetLinearVelocity()) : pendingVelocity_;
}
void Rigidbody2D::set_velocity(Vec2 v) {
  // Kept even while a body exists: Step puts this value back after a MovePosition.
  pendingVelocity_ = v;
  if (b2Body* b = RB_BODY) b->SetLinearVelocity(B(v));
}
// Degrees per second outside, radians per second in Box2D: 180 here is about 3.14 there.
float Rigidbody2D::angularVelocity() const {
  b2Body* b = RB_BODY;
  return b ? b->GetAngularVelocity() * kRad2Deg : 0;
}
void Rigidbody2D::set_angularVelocity(float d) {
  if (b2Body* b = RB_BODY) b->SetAngularVelocity(d * kDeg2Rad);
}
// This and the next setters store the value for the body that OnEnable makes and also pass it to a
// live one.
void Rigidbody2D::set_gravityScale(float g) {
  gravityScale_ = g;
  if (b2Body* b = RB_BODY) b->SetGravityScale(g);
}
void Rigidbody2D::set_drag(float d) {
  drag_ = d;
  if (b2Body* b = RB_BODY) b->SetLinearDamping(d);
}
void Rigidbody2D::set_angularDrag(float d) {
  angularDrag_ = d;
  if (b2Body* b = RB_BODY) b->SetAngularDamping(d);
}
float Rigidbody2D::mass() const { return mass_; }
void Rigidbody2D::set_mass(float m) {
  mass_ = m;
  if (RB_BODY) PhysicsWorld::ApplyMass(*this);
}
void Rigidbody2D::set_freezeRotation(bool f) {
  freezeRotation_ = f;
  if (b2Body* b = RB_BODY) b->SetFixedRotation(f);
}
// A force acts over the next step, an impulse at once. On a mass of 2, a force of 10 over 0.02 s
// adds 0.1 to the speed; an impulse of 10 adds 5. Without a body the call is lost. Both wake a
// sleeping body.
void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
  b2Body* b = RB_BODY;
  if (!b) return;
  if (mode == ForceMode2D::Force) b->ApplyForceToCenter(B(f), true);
  else b->ApplyLinearImpulseToCenter(B(f), true);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  b2Body* b = RB_BODY;
  if (!b) return;
  if (mode == ForceMode2D::Force) b->ApplyTorque(torque, true);
  else b->ApplyAngularImpulse(torque, true);
}
// Just notes the target; the next Step turns it into a velocity. A later call before that step
// replaces it.
void Rigidbody2D::MovePosition(Vec2 p) {
  if (!impl_) return;
  impl_->hasMoveTarget = true;
  impl_->moveTarget = p;
}
void Rigidbody2D::Sleep() {
  if (b2Body* b = RB_BODY) b->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (b2Body* b = RB_BODY) b->SetAwake(true);
}
bool Rigidbody2D::IsSleeping() const {
  b2Body* b = RB_BODY;
  return b ? !b->IsAwake() : true;
}
Vec2 Rigidbody2D::position() const {
  b2Body* b = RB_BODY;
  return b ? V(b->GetPosition()) : transform().position().xy();
}

// Teleports a body whose transform was moved by code since the last step.
void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
  b2Body* b = rb.impl_->body;
  if (!b) return;
  Transform& t = rb.transform();
  Vec3 p = t.position();
  float z = t.eulerAngles().z;
  if (!Near(p, rb.impl_->lastPos) || std::fabs(z - rb.impl_->lastAngle) > 1e-4f) {
    b->SetTransform(B(p.xy()), z * kDeg2Rad);
    // A sleeping body would otherwise stay asleep in its new place, even in mid-air.
    b->SetAwake(true);
    rb.impl_->lastPos = p;
    rb.impl_->lastAngle = z;
  }
}

// ---------------------------------------------------------------- target joint

TargetJoint2D::TargetJoint2D() : impl_(std::make_unique<Impl>()) {}
TargetJoint2D::~TargetJoint2D() = default;

void TargetJoint2D::OnEnable() {
  PhysicsWorld* w = W();
  if (!w) {
    WarnNoWorld();
    return;
  }
  if (!impl_) impl_ = std::make_unique<Impl>();
  if (!impl_->targetSet) target_ = transform().position().xy();
  w->joints.push_back(this);
  // Does nothing when the Rigidbody2D has no body yet; SyncTransforms tries again each time.
  w->SyncJoint(*this);
}

void TargetJoint2D::OnDisable() {
  PhysicsWorld* w = W();
  if (!w || !impl_) return;
  if (impl_->joint) w->world.DestroyJoint(impl_->joint);
  impl_->joint = nullptr;
  EraseValue(w->joints, this);
}

void TargetJoint2D::OnDestroy() {}

void PhysicsWorld::SyncJoint(TargetJoint2D& j) {
  if (j.impl_->joint) return;
  Rigidbody2D* rb = j.gameObject().GetComponent<Rigidbody2D>();
  if (!rb || !rb->impl_ || !rb->impl_->body) return;
  b2MouseJointDef def;
  def.bodyA = ground;
  def.bodyB = rb->impl_->body;
  // Box2D grabs the body at the point that lies under the target right now. Later SetTarget calls
  // drag that point, not the body's centre.
  def.target = B(j.target_);
  def.maxForce = j.maxForce_;
  // Turns frequency and damping ratio into a spring for this body's mass. For mass 1, 5 Hz and
  // ratio 0.7 the stiffness is about 987 and the damping about 44.
  b2LinearStiffness(def.stiffness, def.damping, j.frequency_, j.dampingRatio_, def.bodyA, def.bodyB);
  j.impl_->joint = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
}

void TargetJoint2D::set_target(Vec2 t) {
  target_ = t;
  if (impl_) impl_->targetSet = true;
  if (impl_ && impl_->joint && W()) {
    impl_->joint->SetTarget(B(t));
    // SetTarget alone must not be relied on to move a sleeping body, so it is woken here.
    impl_->joint->GetBodyB()->SetAwake(true);
  }
}
void TargetJoint2D::set_maxForce(float f) {
  maxForce_ = f;
  if (impl_ && impl_->joint && W()) impl_->joint->SetMaxForce(f);
}
void TargetJoint2D::set_frequency(float hz) {
  frequency_ = hz;
  if (impl_ && impl_->joint && W()) {
    float k, d;
    // Both results depend on the frequency, so both are set again. set_dampingRatio comes through
    // here for the same reason.
    b2LinearStiffness(k, d, frequency_, dampingRatio_, impl_->joint->GetBodyA(), impl_->joint->GetBodyB());
    impl_->joint->SetStiffness(k);
    impl_->joint->SetDamping(d);
  }
}
void TargetJoint2D::set_dampingRatio(float r) {
  dampingRatio_ = r;
  set_frequency(frequency_);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::SyncTransforms() {
  // The order matters: colliders are placed relative to their bodies and settle the mass, and
  // joints need both body and mass.
  for (Rigidbody2D* rb : bodies) SyncBody(*rb);
  for (Collider2D* c : colliders) SyncCollider(*c);
  for (TargetJoint2D* j : joints) SyncJoint(*j);
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody2D* rb : bodies) {
    b2Body* b = rb->impl_->body;
    if (!b || rb->type_ == RigidbodyType2D::Static) continue;
    Transform& t = rb->transform();
    Vec3 p = t.position();
    Vec2 bp = V(b->GetPosition());
    // Box2D knows x, y and one angle, so the transform's depth and its other two angles are kept.
    t.set_position({bp.x, bp.y, p.z});
    Vec3 e = t.eulerAngles();
    t.set_eulerAngles({e.x, e.y, b->GetAngle() * kRad2Deg});
    // Read back from the transform, not taken from Box2D, so rounding or a wrapped angle does not
    // look like a move made by code at the next sync.
    rb->impl_->lastPos = t.position();
    rb->impl_->lastAngle = t.eulerAngles().z;
  }
}

void PhysicsWorld::Step(float dt) {
  SyncTransforms();
  for (Rigidbody2D* rb : bodies) {
    auto& im = *rb->impl_;
    if (im.hasMoveTarget && im.body && dt > 0) {
      // The speed that covers the distance in one step: 0.5 units in 0.02 s is 25 units per
      // second. Going through the solver lets the body push others on its way. Box2D caps the
      // travel of one step at b2_maxTranslation.
      im.body->SetLinearVelocity(B((im.moveTarget - V(im.body->GetPosition())) / dt));
    }
  }
  // 8 velocity and 3 position iterations.
  world.Step(dt, 8, 3);
  for (Rigidbody2D* rb : bodies) {
    auto& im = *rb->impl_;
    if (im.hasMoveTarget && im.body) {
      // Without this the body would keep flying at the speed of the move.
      im.body->SetLinearVelocity(B(rb->pendingVelocity_));
      im.hasMoveTarget = false;
    }
  }
  WriteBack();
  // Children moved with their bodies; bodiless colliders follow their transforms next sync.
}

// ---------------------------------------------------------------- queries

namespace {
struct PointQuery : b2QueryCallback {
  b2Vec2 p;
  std::vector<Collider2D*> hits;
  bool ReportFixture(b2Fixture* f) override {
    // The tree search goes by padded boxes, so the exact shape is tested here. A concave collider
    // has several fixtures, hence the check for duplicates.
    if (f->TestPoint(p)) {
      auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
    }
    return true;
  }
};
struct RayQuery : b2RayCastCallback {
  std::vector<RaycastHit2D> hits;
  Vec2 origin;
  float length = 0;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    // `fraction` is the share of the ray covered: 0.25 of a ray 8 long is a distance of 2. A
    // collider made of several pieces can be hit more than once.
    hits.push_back({c, V(point), V(normal), fraction * length});
    return 1;  // keep going: we want all hits
  }
};
}  // namespace

Vec2 Physics2D::gravity() { return W() ? V(W()->world.GetGravity()) : Vec2{0, -9.81f}; }
void Physics2D::set_gravity(Vec2 g) {
  if (W()) W()->world.SetGravity(B(g));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point) {
  PhysicsWorld* w = W();
  if (!w) return {};
  w->SyncTransforms();
  PointQuery q;
  q.p = B(point);
  b2AABB box;
  box.lowerBound = B(point - Vec2{1e-4f, 1e-4f});
  box.upperBound = B(point + Vec2{1e-4f, 1e-4f});
  w->world.QueryAABB(&q, box);
  // Box2D reports in tree order, which shifts as things move. Sorting by sequence makes the answer
  // repeatable, with the collider enabled first in front.
  std::sort(q.hits.begin(), q.hits.end(), [](Collider2D* a, Collider2D* b) { return a->sequence() < b->sequence(); });
  return q.hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point) {
  auto all = OverlapPointAll(point);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance) {
  // A ray without direction or length becomes a point test; its hits have a zero normal and
  // distance 0.
  if (direction.SqrLength() < 1e-12f || distance <= 0) {
    std::vector<RaycastHit2D> out;
    for (Collider2D* c : OverlapPointAll(origin)) out.push_back({c, origin, {0, 0}, 0});
    return out;
  }
  PhysicsWorld* w = W();
  if (!w) return {};
  w->SyncTransforms();
  RayQuery q;
  q.origin = origin;
  q.length = distance;
  // Normalised, so `distance` is in world units whatever the length of `direction`.
  Vec2 end = origin + direction.Normalized() * distance;
  w->world.RayCast(&q, B(origin), B(end));
  std::stable_sort(q.hits.begin(), q.hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    // Equal distances fall back to the enabling order, so ties come out the same way each time.
    return a.distance != b.distance ? a.distance < b.distance : a.collider->sequence() < b.collider->sequence();
  });
  return q.hits;
}

// Advances the world by `seconds` at once, in addition to the steps of the engine's hook.
void Physics2D::Simulate(float seconds) {
  if (PhysicsWorld* w = W()) w->Step(seconds);
}

void InstallPhysics(Engine& engine) {
  PhysicsWorld::current = std::make_unique<PhysicsWorld>();
  engine.AddHook(Phase::Physics, 0, "physics step", [] {
    if (PhysicsWorld* w = W()) w->Step(Time::fixedDeltaTime());
  });
  engine.AddHook(Phase::Shutdown, 0, "physics shutdown", [] {
    // Objects are destroyed after this: components see no world and leave Box2D alone.
    PhysicsWorld::current.reset();
  });
}

}  // namespace eng
