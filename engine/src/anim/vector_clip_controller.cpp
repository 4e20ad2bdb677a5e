#include "eng/anim/vector_clip_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "anim/anim_system.h"
#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"

namespace eng {

namespace {
// Float game time (1/30 s steps) rarely sums to a whole frame exactly; a
// frame that is due within this fraction counts as passed.
constexpr double kFrameEpsilon = 1e-4;
// More frames than this in one engine frame means a runaway rate, not an
// animation: the rest is dropped with a warning instead of hanging the frame.
constexpr int kMaxFramesPerTick = 1000;
}  // namespace

VectorClipController::~VectorClipController() { anim_detail::Clips().Remove(this); }

VectorClip* VectorClipController::clip() const {
  VectorClip* c = clip_.get();
  if (c && !c->IsDestroyPending() && &c->gameObject() == &gameObject()) return c;
  clip_.reset();
  // A clip being removed at the end of the frame does not count: a renderer
  // swap adds the new one in the same frame.
  for (VectorClip* v : gameObject().GetComponents<VectorClip>())
    if (!v->IsDestroyPending()) {
      clip_ = v;
      return v;
    }
  return nullptr;
}

void VectorClipController::OnClipSwapped(const VectorClip& swapped) {
  if (clip() != &swapped) return;
  // The new asset's frame numbers mean something else: its own range, from frame 0.
  ClearSequence();
  accumulated_ = 0;
}

int VectorClipController::rangeStart() const {
  int n = frameCount();
  if (n <= 0) return 0;
  return sequence_.empty() ? 0 : std::clamp(seqFrom_, 0, n - 1);
}

int VectorClipController::rangeEnd() const {
  int n = frameCount();
  if (n <= 0) return 0;
  return sequence_.empty() ? n - 1 : std::clamp(seqTo_, 0, n - 1);
}

int VectorClipController::currentFrame() const {
  VectorClip* c = clip();
  return c ? c->currentFrame() : 0;
}

int VectorClipController::frameCount() const {
  VectorClip* c = clip();
  return c ? c->frameCount() : 0;
}

float VectorClipController::frameRate() const {
  VectorClip* c = clip();
  return c ? c->frameRate() : 0.0f;
}

void VectorClipController::set_playbackRate(float rate) {
  if (!std::isfinite(rate) || rate < 0) {
    Log::Warning("clip on " + gameObject().name() + ": playback rate " + std::to_string(rate) +
                 " refused (give a rate >= 0; set playMode to Backward to play in reverse)");
    return;
  }
  playbackRate_ = rate;
}

void VectorClipController::Control() {
  ++epoch_;
  accumulated_ = 0;
}

void VectorClipController::Play() {
  if (playing_) return;
  Control();
  playing_ = true;
}

void VectorClipController::Stop() {
  Control();
  playing_ = false;
}

void VectorClipController::Rewind() {
  Control();
  if (VectorClip* c = clip()) c->set_currentFrame(Direction() > 0 ? rangeStart() : rangeEnd());
}

void VectorClipController::PlayFromStart() {
  Control();
  playing_ = true;
  if (VectorClip* c = clip()) c->set_currentFrame(Direction() > 0 ? rangeStart() : rangeEnd());
}

void VectorClipController::GotoAndStop(int frame) {
  Control();
  playing_ = false;
  if (!sequence_.empty() && (frame < seqFrom_ || frame > seqTo_)) ClearSequence();
  if (VectorClip* c = clip()) c->set_currentFrame(frame);
}

void VectorClipController::GotoAndPlay(int frame) {
  Control();
  playing_ = true;
  if (!sequence_.empty() && (frame < seqFrom_ || frame > seqTo_)) ClearSequence();
  if (VectorClip* c = clip()) c->set_currentFrame(frame);
}

bool VectorClipController::SetSequence(std::string_view name) {
  VectorClip* c = clip();
  const ClipSequence* s = c && c->clip() ? c->clip()->FindSequence(name) : nullptr;
  if (!s) {
    std::string clipName = c && c->clip() ? "\"" + c->clip()->path + "\"" : std::string("(no clip asset)");
    Log::Error("clip " + clipName + " on " + gameObject().name() + " has no sequence \"" + std::string(name) + "\"");
    return false;
  }
  sequence_ = s->name;
  seqFrom_ = s->from;
  seqTo_ = s->to;
  return true;
}

bool VectorClipController::PlaySequence(std::string_view name) {
  if (!SetSequence(name)) return false;
  PlayFromStart();
  return true;
}

void VectorClipController::ClearSequence() {
  sequence_.clear();
  seqFrom_ = 0;
  seqTo_ = -1;
}

VectorClipController::PassResult VectorClipController::PassFrame(int dir) {
  VectorClip* c = clip();
  if (!c || c->frameCount() <= 0) return PassResult::Ended;
  Handle<VectorClipController> self(this);
  const int lo = rangeStart(), hi = rangeEnd();
  const int cur = c->currentFrame();
  if (cur < lo || cur > hi) {
    // Parked outside the range (a sequence set after a goto): enter it.
    c->set_currentFrame(dir > 0 ? lo : hi);
    return self ? PassResult::Moved : PassResult::Freed;
  }
  const int end = dir > 0 ? hi : lo;
  if (cur != end) {
    c->set_currentFrame(cur + dir);
    return self ? PassResult::Moved : PassResult::Freed;
  }
  if (loopMode_ == ClipLoopMode::Loop) {
    c->set_currentFrame(dir > 0 ? lo : hi);
    if (!self) return PassResult::Freed;
    rewound.Invoke(*this);
    return self ? PassResult::Wrapped : PassResult::Freed;
  }
  // A once-clip at its end: playback in its own direction stops here.
  if (playing_ && dir == Direction()) {
    playing_ = false;
    accumulated_ = 0;
    ++epoch_;
    stopped.Invoke(*this);
    if (!self) return PassResult::Freed;
  }
  return PassResult::Ended;
}

void VectorClipController::Step(int frames) {
  int dir = frames >= 0 ? Direction() : -Direction();
  int n = std::min(std::abs(frames), kMaxFramesPerTick);
  for (int i = 0; i < n; ++i) {
    PassResult r = PassFrame(dir);
    if (r == PassResult::Freed) return;
    if (r == PassResult::Ended) break;
  }
}

void VectorClipController::Tick(float seconds) {
  if (!playing_) return;
  VectorClip* c = clip();
  if (!c || c->frameCount() <= 0 || !(seconds > 0) || playbackRate_ <= 0) return;
  accumulated_ += static_cast<double>(seconds) * playbackRate_ * c->frameRate();
  const uint64_t epoch = epoch_;
  int passed = 0;
  while (accumulated_ >= 1.0 - kFrameEpsilon) {
    if (passed >= kMaxFramesPerTick) {
      Log::Warning("clip on " + gameObject().name() + ": more than " + std::to_string(kMaxFramesPerTick) +
                   " frames due in one engine frame (playback rate " + std::to_string(playbackRate_) +
                   "); the rest are dropped");
      accumulated_ = 0;
      break;
    }
    accumulated_ -= 1.0;
    ++passed;
    PassResult r = PassFrame(Direction());
    if (r == PassResult::Freed) return;  // a handler freed this component: touch nothing
    // A handler took control (stop, goto, play again): its call decides from here.
    if (r == PassResult::Ended || epoch_ != epoch || !playing_) break;
  }
  if (accumulated_ < 0) accumulated_ = 0;
}

void VectorClipController::OnEnable() {
  anim_detail::EnsureInstalled();
  anim_detail::Clips().Add(this);
  if (autoPlay && !autoPlayed_) {
    autoPlayed_ = true;
    Play();
  }
}

void VectorClipController::OnDisable() { anim_detail::Clips().Remove(this); }

VectorClipController* AddClipPlayer(GameObject& go, std::shared_ptr<ClipAsset> asset) {
  VectorClip* c = go.AddComponent<VectorClip>();
  c->set_clip(std::move(asset));
  return go.AddComponent<VectorClipController>();
}

void RemoveClipPlayer(GameObject& go) {
  for (VectorClipController* c : go.GetComponents<VectorClipController>()) Destroy(c);
  for (VectorClip* c : go.GetComponents<VectorClip>()) Destroy(c);
}

}  // namespace eng
