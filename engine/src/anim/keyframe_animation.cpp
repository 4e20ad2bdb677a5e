/*
 * Plays a keyframe asset on a game object and its children: a tick advances the clock, samples the
 * curves into transforms and alpha, and fires the events passed on the way. Bind resolves curve
 * paths to targets, Apply writes the pose, and FireDue walks the sorted events with a cursor that
 * follows the clock. Handlers run in the middle of a tick and may restart, stop, seek or destroy
 * the component. Those calls therefore raise an epoch counter, which Tick and FireDue compare,
 * along with a handle to the component, before they go on.
 */
#include "eng/anim/keyframe_animation.h"

#include <cmath>

#include "anim/anim_system.h"
#include "eng/anim/skeleton_animation.h"
#include "eng/anim/vector_clip.h"
#include "eng/core/log.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/ui/graphic.h"

namespace eng {

namespace {
// Slack in seconds for rounding in the clock: an end or event less than this far ahead counts as
// reached.
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxLoopsPerTick = 1000;

void SetAlpha(GameObject& go, float a) {
  for (SpriteRenderer* r : go.GetComponents<SpriteRenderer>()) r->set_color(r->color().WithAlpha(a));
  for (VectorClip* c : go.GetComponents<VectorClip>()) c->set_alpha(a);
  for (SkeletonAnimation* s : go.GetComponents<SkeletonAnimation>()) s->set_alpha(a);
  for (Graphic* g : go.GetComponents<Graphic>()) g->set_alpha(a);
}
}  // namespace

KeyframeAnimation::~KeyframeAnimation() { anim_detail::Keyframes().Remove(this); }

void KeyframeAnimation::set_animation(std::shared_ptr<KeyframeAsset> animation) {
  animation_ = std::move(animation);
  loop_ = animation_ && animation_->loop;
  ++epoch_;
  // Assigned to an enabled component (the usual AddComponent-then-set order):
  // it plays as if it had been there when the component was enabled.
  if (playing_ || (playOnEnable && isActiveAndEnabled())) Play();
  else Bind();
}

void KeyframeAnimation::set_speed(float speed) {
  if (!std::isfinite(speed) || speed < 0) {
    Log::Warning("keyframe animation on " + gameObject().name() + ": speed " + std::to_string(speed) +
                 " refused (give >= 0)");
    return;
  }
  speed_ = speed;
}

Event<>& KeyframeAnimation::On(const std::string& eventName) {
  auto it = named_.find(eventName);
  if (it == named_.end()) it = named_.emplace(eventName, std::make_unique<Event<>>("keyframe event handler")).first;
  return *it->second;
}

// Each binding points into animation_->curves, so the list must be rebuilt whenever the asset
// changes. An empty path means this object itself, and a missing child costs only its own curve.
void KeyframeAnimation::Bind() {
  bindings_.clear();
  if (!animation_) return;
  for (const KeyframeCurve& c : animation_->curves) {
    Transform* t = c.path.empty() ? &transform() : transform().Find(c.path);
    if (!t) {
      Log::Warning("keyframe animation \"" + animation_->path + "\" on " + gameObject().name() + ": no child \"" +
                   c.path + "\"; its curve is skipped");
      continue;
    }
    bindings_.push_back({Handle<Transform>(t), &c});
  }
}

void KeyframeAnimation::Apply(double t) {
  const float ft = static_cast<float>(t);
  for (const Binding& b : bindings_) {
    Transform* target = b.target.get();
    if (!target) continue;
    float v = SampleCurve(b.curve->keys, ft);
    switch (b.curve->property) {
      case KeyframeProperty::X: {
        // Position and scale are read, changed on one axis and written back, so an X and a Y curve
        // on the same target keep each other's result. Rotation is replaced whole.
        Vec3 p = target->localPosition();
        p.x = v;
        target->set_localPosition(p);
        break;
      }
      case KeyframeProperty::Y: {
        Vec3 p = target->localPosition();
        p.y = v;
        target->set_localPosition(p);
        break;
      }
      case KeyframeProperty::Rot:
        target->set_localRotation(Quat::EulerZ(v));
        break;
      case KeyframeProperty::ScaleX: {
        Vec3 s = target->localScale();
        s.x = v;
        target->set_localScale(s);
        break;
      }
      case KeyframeProperty::ScaleY: {
        Vec3 s = target->localScale();
        s.y = v;
        target->set_localScale(s);
        break;
      }
      case KeyframeProperty::Alpha:
        SetAlpha(target->gameObject(), std::clamp(v, 0.0f, 1.0f));
        break;
    }
  }
}

void KeyframeAnimation::ResetEventCursor(double t) {
  nextEvent_ = 0;
  if (!animation_) return;
  // Events strictly before `t` are behind us; one exactly at `t` is still due.
  while (nextEvent_ < animation_->events.size() && animation_->events[nextEvent_].t + kTimeEpsilon < t) ++nextEvent_;
}

// Returns false once a handler has destroyed the component or raised the epoch; the caller must
// then return without touching any member.
bool KeyframeAnimation::FireDue(double t, uint64_t epoch, const Handle<KeyframeAnimation>& self) {
  const auto& events = animation_->events;
  while (nextEvent_ < events.size() && events[nextEvent_].t <= t + kTimeEpsilon) {
    // Copied: a handler may swap the asset.
    const std::string name = events[nextEvent_].name;
    // Moved on before the handlers run, so a handler that calls Play or set_time keeps the cursor
    // it has just set.
    ++nextEvent_;
    eventFired.Invoke(*this, name);
    if (!self || epoch_ != epoch) return false;
    if (auto it = named_.find(name); it != named_.end()) {
      it->second->Invoke();
      if (!self || epoch_ != epoch) return false;
    }
  }
  return true;
}

void KeyframeAnimation::Play() {
  ++epoch_;
  time_ = 0;
  ResetEventCursor(0);
  // Found again on every start: children built after the asset was set count.
  Bind();
  playing_ = animation_ != nullptr;
  Apply(0);
}

void KeyframeAnimation::Stop() {
  ++epoch_;
  playing_ = false;
}

// Seeks without firing the events jumped over and without changing whether it plays. The time is
// clamped to 0..duration, and a non-finite one counts as 0.
void KeyframeAnimation::set_time(float seconds) {
  ++epoch_;
  double d = animation_ ? animation_->duration : 0;
  time_ = std::clamp(static_cast<double>(std::isfinite(seconds) ? seconds : 0.0f), 0.0, d);
  ResetEventCursor(time_);
  Apply(time_);
}

void KeyframeAnimation::Tick(float seconds) {
  if (!playing_ || !animation_) return;
  const double dt = static_cast<double>(seconds) * speed_;
  // Written as a negation so that NaN stops here too, as does speed 0.
  if (!(dt > 0)) return;
  Handle<KeyframeAnimation> self(this);
  const uint64_t epoch = epoch_;
  const double d = animation_->duration;
  time_ += dt;

  // A zero-length animation has nothing to repeat: it ends once.
  if (!loop_ || d <= 0) {
    if (time_ + kTimeEpsilon >= d) {
      time_ = d;
      Apply(d);
      if (!FireDue(d, epoch, self)) return;
      // Cleared before the event goes out, so a handler that calls Play leaves the animation
      // running.
      playing_ = false;
      ended.Invoke(*this);
      return;
    }
    Apply(time_);
    FireDue(time_, epoch, self);
    return;
  }

  int loops = 0;
  while (time_ + kTimeEpsilon >= d) {
    if (++loops > kMaxLoopsPerTick) {
      Log::Warning("keyframe animation \"" + animation_->path + "\" loops more than " +
                   std::to_string(kMaxLoopsPerTick) + " times in one engine frame; the rest are dropped");
      // With a length of 0.001 s and a step of 2 s, 1000 loops run and fmod drops the rest. The
      // cursor then skips events before the new time.
      time_ = std::fmod(time_, d);
      ResetEventCursor(time_);
      break;
    }
    Apply(d);
    if (!FireDue(d, epoch, self)) return;
    ended.Invoke(*this);
    if (!self || epoch_ != epoch) return;
    // The loop test lets time_ be slightly less than d, so the difference can be a tiny negative
    // number.
    time_ = std::max(0.0, time_ - d);
    nextEvent_ = 0;
  }
  Apply(time_);
  FireDue(time_, epoch, self);
}

void KeyframeAnimation::OnEnable() {
  anim_detail::EnsureInstalled();
  anim_detail::Keyframes().Add(this);
  if (playOnEnable && animation_) Play();
  else Bind();
}

void KeyframeAnimation::OnDisable() { anim_detail::Keyframes().Remove(this); }

}  // namespace eng
