// Our tweens beside tweeny (a bare C++ interpolator) on one workload, in one
// run: 2000 values (floats, then Vec3s), each a looping tween, plus 500
// values driven by a two-step looping sequence. Same ends, durations
// (milliseconds), easings, loop kinds and frame step (32 ms) on both sides. tweeny has no loops or
// sequences of its own, so the driver below does what ours does inside:
// restart or reverse at the ends; a sequence is a tween with three points.
//
// Rounds alternate between the two sides so machine load hits both alike;
// each round times kFrames frames. Prints ns per animated value (median and
// minimum over the rounds) and the ratio ours / tweeny.
// tweeny's headers use uint16_t without including <cstdint>: it comes first.
#include <cstdint>
// clang-format off
#include <tweeny/tweeny.h>
// clang-format on

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "eng/core/clock.h"
#include "eng/core/log.h"
#include "eng/scene/engine.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "support/light/internal_access.h"

namespace {

constexpr int kTweens = 2000;
constexpr int kSequences = 500;
constexpr int kValues = kTweens + kSequences;
constexpr int kStepMs = 32;
constexpr int kFrames = 200;
constexpr int kRounds = 15;

constexpr int kDurationsMs[] = {1000, 700, 500, 2000, 1200, 900};
constexpr eng::Ease kEases[] = {eng::Ease::OutQuad, eng::Ease::OutBack,   eng::Ease::InOutSine,
                                eng::Ease::Linear,  eng::Ease::OutBounce, eng::Ease::OutElastic};

eng::Vec3 EndOf(int i) { return {static_cast<float>(i % 7), 1.0f + static_cast<float>(i % 3), 0.5f}; }
eng::Vec3 MidOf(int i) { return {1.0f, static_cast<float>(i % 5), 2.0f}; }
bool Yoyo(int i) { return i % 2 == 1; }

// The value animated: a float or a Vec3, on both sides.
template <class V> struct Kind;
template <> struct Kind<float> {
  using Peer = tweeny::tween<float>;
  static Peer Make(float end, int ms) { return tweeny::from(0.0f).to(end).during(ms); }
  static void Next(Peer& t, float end, int ms) { t.to(end).during(ms); }
  static float Read(const float& v) { return v; }
  static float Of(eng::Vec3 v) { return v.x + v.y; }
  static float X(float v) { return v; }
};
template <> struct Kind<eng::Vec3> {
  using Peer = tweeny::tween<float, float, float>;
  static Peer Make(eng::Vec3 e, int ms) { return tweeny::from(0.0f, 0.0f, 0.0f).to(e.x, e.y, e.z).during(ms); }
  static void Next(Peer& t, eng::Vec3 e, int ms) { t.to(e.x, e.y, e.z).during(ms); }
  static eng::Vec3 Read(const std::array<float, 3>& v) { return {v[0], v[1], v[2]}; }
  static eng::Vec3 Of(eng::Vec3 v) { return v; }
  static float X(eng::Vec3 v) { return v.x; }
};

template <class P> P& ViaIndex(P& t, int k) {
  switch (k) {
    case 0:
      return t.via(tweeny::easing::quadraticOut);
    case 1:
      return t.via(tweeny::easing::backOut);
    case 2:
      return t.via(tweeny::easing::sinusoidalInOut);
    case 3:
      return t.via(tweeny::easing::linear);
    case 4:
      return t.via(tweeny::easing::bounceOut);
    default:
      return t.via(tweeny::easing::elasticOut);
  }
}

template <class V> struct PeerSide {
  using K = Kind<V>;
  std::vector<typename K::Peer> tweens;
  std::vector<unsigned char> yoyo;
  std::vector<V> values = std::vector<V>(kValues);

  PeerSide() {
    tweens.reserve(kValues);
    for (int i = 0; i < kTweens; ++i) {
      auto t = K::Make(K::Of(EndOf(i)), kDurationsMs[i % 6]);
      ViaIndex(t, i % 6);
      tweens.push_back(std::move(t));
      yoyo.push_back(Yoyo(i));
    }
    for (int i = 0; i < kSequences; ++i) {
      auto t = K::Make(K::Of(MidOf(i)), 400);
      ViaIndex(t, i % 6);
      K::Next(t, K::Of(EndOf(i)), 300);
      ViaIndex(t, (i + 1) % 6);
      tweens.push_back(std::move(t));
      yoyo.push_back(Yoyo(i));
    }
  }

  void Frame() {
    for (size_t k = 0; k < tweens.size(); ++k) {
      auto& t = tweens[k];
      values[k] = K::Read(t.step(kStepMs));
      // The loops ours plays by itself.
      if (t.direction() > 0 && t.progress() >= 1.0f) {
        if (yoyo[k]) t.backward();
        else t.seek(0.0f, true);
      } else if (t.direction() < 0 && t.progress() <= 0.0f) {
        t.forward();
      }
    }
  }
};

template <class V> struct OurSide {
  using K = Kind<V>;
  eng::ManualClock clock{kStepMs / 1000.0};
  eng::Engine engine{clock};
  std::vector<V> values = std::vector<V>(kValues);

  OurSide() {
    namespace Tween = eng::Tween;
    eng::InstallTweens(engine);
    eng::Tweens::SetCapacity(kTweens + 2 * kSequences, kSequences);
    const auto loop = [](int i) { return Yoyo(i) ? eng::LoopType::Yoyo : eng::LoopType::Restart; };
    const auto value = [this](int k, V end, float seconds) {
      V* v = &values[static_cast<size_t>(k)];
      return Tween::To([v] { return *v; }, [v](V x) { *v = x; }, end, seconds);
    };
    for (int i = 0; i < kTweens; ++i)
      value(i, K::Of(EndOf(i)), kDurationsMs[i % 6] / 1000.0f).SetEase(kEases[i % 6]).SetLoops(-1, loop(i));
    for (int i = 0; i < kSequences; ++i)
      Tween::Sequence()
          .Append(value(kTweens + i, K::Of(MidOf(i)), 0.4f).SetEase(kEases[i % 6]))
          .Append(value(kTweens + i, K::Of(EndOf(i)), 0.3f).SetEase(kEases[(i + 1) % 6]))
          .SetLoops(-1, loop(i));
    Frame();  // everything starts
  }
  ~OurSide() { eng::Tweens::KillAll(); }

  void Frame() {
    ++eng::InternalAccess::TimeStateOf().frameCount;
    const float dt = kStepMs / 1000.0f;
    eng::Tweens::Update(dt, dt);
  }
};

template <class Side> double TimeRound(Side& side) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) side.Frame();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / (double{kFrames} * kValues);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One workload: rounds of both sides in turn; false if nothing moved.
template <class V> bool Compare(const char* name) {
  OurSide<V> ours;
  PeerSide<V> peer;
  std::vector<double> a, b;
  for (int r = 0; r < kRounds; ++r) {
    a.push_back(TimeRound(ours));
    b.push_back(TimeRound(peer));
  }
  // Both sides really animated something (and the work is not optimised away).
  double sum = 0;
  for (int i = 0; i < kValues; ++i) sum += Kind<V>::X(ours.values[i]) + Kind<V>::X(peer.values[i]);
  if (!(sum > 0)) return false;
  const double ma = Median(a), mb = Median(b);
  const double na = *std::min_element(a.begin(), a.end()), nb = *std::min_element(b.begin(), b.end());
  std::printf("%s: %d looping tweens + %d looping two-step sequences, %d frames x %d rounds\n", name, kTweens,
              kSequences, kFrames, kRounds);
  std::printf("  %-8s %7.1f ns median %7.1f ns min  per value per frame\n", "ours", ma, na);
  std::printf("  %-8s %7.1f ns median %7.1f ns min  per value per frame\n", "tweeny", mb, nb);
  std::printf("  ratio ours/tweeny: %.2f (median), %.2f (min)\n", ma / mb, na / nb);
  return true;
}

}  // namespace

int main() {
  eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
  const bool moved = Compare<float>("float values") && Compare<eng::Vec3>("Vec3 values");
  eng::Log::SetSink({});
  if (!moved) {
    std::fprintf(stderr, "nothing moved\n");
    return 1;
  }
  return 0;
}
