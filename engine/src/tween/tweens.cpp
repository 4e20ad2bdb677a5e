/*
 * Turns the static tween calls into work for the one TweenManager. A call picks a matcher (by tag,
 * by id, or everything) and an action, and ForEachTop joins the two and supplies the count that
 * the caller gets back. Installing on an engine adds one hook that advances the manager in the
 * Animate phase and another that clears it at shutdown.
 */
#include "eng/tween/tweens.h"

#include "eng/core/time.h"
#include "eng/scene/engine.h"
#include "tween/tween_manager.h"

namespace eng {

using detail::TweenManager;
using detail::TweenNode;

namespace {

TweenManager& M() { return TweenManager::Instance(); }

// The matcher keeps a reference to the tag, so it must be used before the caller's tag goes away.
// An empty tag matches nothing: killing by an empty tag leaves the untagged tweens alone.
auto ByTag(const TweenTag& tag) {
  return [&tag](uint32_t, const TweenNode& n) { return !tag.empty() && n.tag == tag.value(); };
}
// The id is not read from the node but looked up by index in the manager's cold data. An empty id
// matches nothing.
auto ById(const TweenId& id) {
  return [&id](uint32_t i, const TweenNode&) { return !id.empty() && M().ColdAt(i).id == id; };
}
auto Any() {
  return [](uint32_t, const TweenNode&) { return true; };
}

template <class Match> int KillMatching(Match match, bool complete) {
  return M().ForEachTop(match, [complete](uint32_t i) { M().Kill(i, complete); });
}
template <class Match> int CompleteMatching(Match match, bool withCallbacks) {
  return M().ForEachTop(match, [withCallbacks](uint32_t i) { M().Complete(i, withCallbacks); });
}
template <class Match> int PauseMatching(Match match, bool paused) {
  return M().ForEachTop(match, [paused](uint32_t i) { M().SetPaused(i, paused); });
}
// Each match is flipped by its own state, so in a mixed group the paused ones resume and the
// playing ones pause.
template <class Match> int ToggleMatching(Match match) {
  return M().ForEachTop(match, [](uint32_t i) { M().SetPaused(i, !M().At(i).paused); });
}
template <class Match> int RestartMatching(Match match, bool includeDelay) {
  return M().ForEachTop(match, [includeDelay](uint32_t i) { M().Restart(i, includeDelay); });
}
// A read-only query built on the same walk: the action only records that something matched, and
// from then on the filter rejects further nodes at its first test. Paused tweens count unless
// onlyPlaying is set; complete ones do not count.
template <class Match> bool AnyTweening(Match match, bool onlyPlaying) {
  bool found = false;
  M().ForEachTop([&](uint32_t i,
                     const TweenNode& n) { return !found && match(i, n) && !n.complete && !(onlyPlaying && n.paused); },
                 [&](uint32_t) { found = true; });
  return found;
}

// The engine that carries the hooks, compared by address; null when there is none.
Engine* g_installedOn = nullptr;

}  // namespace

void Tweens::SetCapacity(int tweens, int sequences) { M().SetCapacity(tweens, sequences); }

int Tweens::Kill(const TweenTag& tag, bool complete) { return KillMatching(ByTag(tag), complete); }
int Tweens::Kill(const TweenId& id, bool complete) { return KillMatching(ById(id), complete); }
int Tweens::KillAll(bool complete) { return KillMatching(Any(), complete); }
int Tweens::Complete(const TweenTag& tag, bool withCallbacks) { return CompleteMatching(ByTag(tag), withCallbacks); }
int Tweens::Complete(const TweenId& id, bool withCallbacks) { return CompleteMatching(ById(id), withCallbacks); }
int Tweens::CompleteAll(bool withCallbacks) { return CompleteMatching(Any(), withCallbacks); }
int Tweens::Pause(const TweenTag& tag) { return PauseMatching(ByTag(tag), true); }
int Tweens::Pause(const TweenId& id) { return PauseMatching(ById(id), true); }
int Tweens::PauseAll() { return PauseMatching(Any(), true); }
int Tweens::Play(const TweenTag& tag) { return PauseMatching(ByTag(tag), false); }
int Tweens::Play(const TweenId& id) { return PauseMatching(ById(id), false); }
int Tweens::PlayAll() { return PauseMatching(Any(), false); }
int Tweens::TogglePause(const TweenTag& tag) { return ToggleMatching(ByTag(tag)); }
int Tweens::TogglePause(const TweenId& id) { return ToggleMatching(ById(id)); }
int Tweens::Restart(const TweenTag& tag, bool includeDelay) { return RestartMatching(ByTag(tag), includeDelay); }
int Tweens::Restart(const TweenId& id, bool includeDelay) { return RestartMatching(ById(id), includeDelay); }

bool Tweens::IsTweening(const TweenTag& tag, bool onlyPlaying) { return AnyTweening(ByTag(tag), onlyPlaying); }
bool Tweens::IsTweening(const TweenId& id, bool onlyPlaying) { return AnyTweening(ById(id), onlyPlaying); }

int Tweens::TweenCount() { return M().pool().liveTweens(); }
int Tweens::SequenceCount() { return M().pool().liveSequences(); }

Tweens::Stats Tweens::GetStats() {
  Stats s;
  const detail::TweenPool& pool = M().pool();
  s.reservedTweens = pool.reservedTweens();
  s.reservedSequences = pool.reservedSequences();
  s.liveTweens = pool.liveTweens();
  s.liveSequences = pool.liveSequences();
  s.poolNodes = pool.poolNodes();
  s.poolItems = pool.poolItems();
  s.overCapacity = pool.overCapacity();
  return s;
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) { M().Update(deltaTime, unscaledDeltaTime); }

void Tweens::Clear() { M().Clear(); }

// Clears even when the engine is already installed, so a repeated call drops the running tweens.
// The early return then prevents a second Animate hook, which would advance each tween twice per
// frame.
void InstallTweens(Engine& engine) {
  Tweens::Clear();
  if (g_installedOn == &engine) return;
  g_installedOn = &engine;
  engine.AddHook(Phase::Animate, 100, "tweens", [] { Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
  engine.AddHook(Phase::Shutdown, 100, "tweens", [&engine] {
    Tweens::Clear();
    // Forgetting the engine lets a later one at the same address get its hooks; the test keeps a
    // newer installation on another engine.
    if (g_installedOn == &engine) g_installedOn = nullptr;
  });
}

}  // namespace eng
