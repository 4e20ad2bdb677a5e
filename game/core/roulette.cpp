/*
 * Lays the contents out around the front of the list and steps a fling from moving through
 * stopping to stopped. Start has to run first: it makes the parent, the bodies, the joints and the
 * rest places that the other methods read. Update then re-spaces the neighbours from the front
 * content, rotates the list if another content is now nearest to x = 0, and only afterwards reads
 * the front body's speed to choose the next state. A content's list position decides both its
 * offset and its rest place, so the list may be rotated but not otherwise reordered.
 */
#include "game/core/roulette.h"

#include <algorithm>
#include <cmath>

#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"

namespace nautilo {

namespace {

// Gives nullptr for an empty handle's transform as well as for a missing component, so loops over
// the contents need no separate check.
eng::Rigidbody2D* BodyOf(const eng::Transform* t) {
  return t ? t->gameObject().GetComponent<eng::Rigidbody2D>() : nullptr;
}
eng::TargetJoint2D* JointOf(const eng::Transform* t) {
  return t ? t->gameObject().GetComponent<eng::TargetJoint2D>() : nullptr;
}

}  // namespace

void Roulette::Start() {
  // Contents destroyed before start have nothing to take part in.
  std::erase_if(contents, [](const eng::Handle<eng::Transform>& c) { return !c.get(); });
  const int count = static_cast<int>(contents.size());
  characterHalfCount = count / 2;
  if (count == 0) return;
  // Remembered before the first rotation, since GetIndexOfContent counts the authored order from
  // it.
  firstContent = contents.front();

  eng::GameObject* parent = eng::GameObject::Create("Roulette", &transform());
  contentParent = &parent->transform();
  for (const auto& c : contents) c->SetParent(contentParent.get(), true);

  // A chapter index from another build of the row must still name a content.
  const int middle = ((static_cast<int>(lastContentsIdx) % count) + count) % count;
  // Refers to the transform, not to the list slot, so it stays valid when SetContentToMiddle
  // rotates the list. With 5 contents an index of 7 gives 2, and -1 gives 4.
  eng::Transform& start = *contents[static_cast<size_t>(middle)];
  start.set_localPosition({0, 0, 0});
  SetContentToMiddle(start);
  for (const auto& c : contents)
    if (c.get() != &start) onContentNotMiddle.Invoke(*c);
  // Must come before the joints and rest places are set up, as both are taken from the spread-out
  // row.
  UpdateContentsPosition();

  for (const auto& c : contents) {
    eng::GameObject& go = c->gameObject();
    auto* body = go.GetComponent<eng::Rigidbody2D>();
    if (!body) body = go.AddComponent<eng::Rigidbody2D>();
    body->set_gravityScale(0);
    auto* joint = go.GetComponent<eng::TargetJoint2D>();
    if (!joint) joint = go.AddComponent<eng::TargetJoint2D>();
    joint->set_maxForce(jointMaxForce);
    joint->set_target(c->position().xy());
  }
  characterPositions.clear();
  for (const auto& c : contents) characterPositions.push_back(c->localPosition());
}

void Roulette::Update() {
  if (contents.empty() || !contentParent) return;
  UpdateContentsPosition();

  eng::Transform* nearest = nullptr;
  float best = INFINITY;
  for (const auto& c : contents) {
    if (!c.get()) continue;
    const float d = std::fabs(c->localPosition().x);
    if (d < best) {
      best = d;
      nearest = c.get();
    }
  }
  // With a spacing of 5 the middle changes once the row is more than 2.5 off: at x = -2.6 the
  // right neighbour stands at 2.4 and takes over.
  if (nearest && nearest != CurrentMiddleContent.get()) SetContentToMiddle(*nearest);

  const float v = Velocity();
  if (CurrentState == ERoulettteState::StoppingMove) {
    if (v < 1) SetRoutletteState(ERoulettteState::Stopped);
  } else if (CurrentState == ERoulettteState::MovingByForce) {
    // Speed must be falling as well as low; otherwise a fling that is still gathering speed from
    // rest would be stopped at once.
    if (v < prevVelocity && v < stopVelocity) StopCharacters();
  }
  prevVelocity = v;
}

float Roulette::Velocity() const {
  const eng::Rigidbody2D* body = contents.empty() ? nullptr : BodyOf(contents.front().get());
  return body ? body->velocity().Length() : 0.0f;
}

void Roulette::AddForce(float power) {
  // The sign gives the direction and survives the clamp: -8000 becomes -5000.
  power = std::clamp(power, -MAX_POWER, MAX_POWER);
  SetRoutletteState(ERoulettteState::MovingByForce);
  for (const auto& c : contents) {
    // With no force left the joint cannot hold the content at its old target while the row moves.
    if (eng::TargetJoint2D* joint = JointOf(c.get())) joint->set_maxForce(0);
    if (eng::Rigidbody2D* body = BodyOf(c.get())) {
      body->set_drag(MOVE_DRAG);
      body->AddForce(c->right().xy() * power);
    }
  }
}

void Roulette::Move(float distance) {
  eng::Transform* middle = contents.empty() ? nullptr : contents.front().get();
  if (!middle) return;
  eng::Vec3 at = middle->localPosition();
  // Shifts the front content alone; the others follow when UpdateContentsPosition next runs.
  at.x += distance;
  middle->set_localPosition(at);
}

void Roulette::RemoveAllForces() {
  for (const auto& c : contents) {
    if (eng::TargetJoint2D* joint = JointOf(c.get())) joint->set_maxForce(0);
    if (eng::Rigidbody2D* body = BodyOf(c.get())) body->set_velocity({0, 0});
  }
}

void Roulette::StopCharacters() {
  SetRoutletteState(ERoulettteState::StoppingMove);
  for (size_t i = 0; i < contents.size(); ++i) {
    eng::Transform* c = contents[i].get();
    if (eng::Rigidbody2D* body = BodyOf(c)) body->set_drag(STOP_DRAG);
    eng::TargetJoint2D* joint = JointOf(c);
    // Rest places go by current slot, so the content now in front is pulled to the centre,
    // wherever it stood at start.
    if (!joint || i >= characterPositions.size()) continue;
    // The rest places are local to the row; the joint pulls to a world point.
    const eng::Vec3 rest = contentParent ? contentParent->TransformPoint(characterPositions[i]) : characterPositions[i];
    joint->set_target(rest.xy());
    joint->set_maxForce(jointMaxForce);
  }
}

int Roulette::PositionOf(const eng::Transform* content) const {
  for (size_t i = 0; i < contents.size(); ++i)
    if (contents[i].get() == content) return static_cast<int>(i);
  return -1;
}

int Roulette::GetIndexOfContent(const eng::Transform* content) const {
  const int count = static_cast<int>(contents.size());
  const int at = PositionOf(content);
  if (at < 0) return -1;
  const int first = std::max(PositionOf(firstContent.get()), 0);
  // Rotation keeps the cyclic order, so the distance from firstContent is the authored index. For
  // A B C D E with C in the middle the list is C D E A B, and B gives (5 + 4 - 3) % 5 = 1.
  return (count + at - first) % count;
}

void Roulette::SetContentToMiddle(eng::Transform& content) {
  // Also guarantees that the rotation loop below ends, because the content is known to be in the
  // list.
  if (PositionOf(&content) < 0) return;
  while (contents.front().get() != &content) std::rotate(contents.begin(), contents.begin() + 1, contents.end());
  if (eng::Transform* previous = CurrentMiddleContent.get()) onContentNotMiddle.Invoke(*previous);
  CurrentMiddleContent = &content;
  onContentMiddle.Invoke(content);
}

void Roulette::UpdateContentsPosition() {
  const int count = static_cast<int>(contents.size());
  if (count == 0 || !contents.front().get()) return;
  const eng::Vec3 b = contents.front()->localPosition();
  for (int i = 1; i < count; ++i) {
    eng::Transform* c = contents[static_cast<size_t>(i)].get();
    if (!c) continue;
    // Five contents (half count 2) get offsets 5, 10, -10, -5 for i = 1 to 4; four get 5, 10, -5,
    // so the extra one stands on the right.
    const float offset = i <= characterHalfCount ? CHARACTER_DISTANCE_INTERVAL * static_cast<float>(i)
                                                 : -CHARACTER_DISTANCE_INTERVAL * static_cast<float>(count - i);
    c->set_localPosition({b.x + offset, b.y, b.z});
  }
}

void Roulette::SetRoutletteState(ERoulettteState state) {
  const ERoulettteState old = CurrentState;
  CurrentState = state;
  // Fires even when the state is unchanged, as on a second fling during the first; CurrentState
  // already holds the new value for handlers.
  onStateChanged.Invoke(old, state);
}

}  // namespace nautilo
