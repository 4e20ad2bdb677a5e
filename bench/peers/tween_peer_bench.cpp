// Our tweens beside tweeny (a bare C++ interpolator) on one workload, in one
// run: 2000 Vec3 values, each a looping tween, plus 500 values driven by a
// two-step looping sequence. Same ends, durations (milliseconds), easings,
// loop kinds and frame step (32 ms) on both sides. tweeny has no loops or
// sequences of its own, so the driver below does what ours does inside:
// restart or reverse at the ends; a sequence is a tween with three points.
//
// Rounds alternate between the two sides so machine load hits both alike;
// each round times kFrames frames. Prints ns per animated value (median and
// minimum over the rounds) and the ratio ours / tweeny.
#include <cstdint>  // tweeny's headers use uint16_t without including it
#include <tweeny/tweeny.h>

#include <algorithm>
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

using Peer = tweeny::tween<float, float, float>;

template <class E> Peer& Via(Peer& t, E e) { return t.via(e); }
Peer& ViaIndex(Peer& t, int k) {
  switch (k) {
    case 0: return Via(t, tweeny::easing::quadraticOut);
    case 1: return Via(t, tweeny::easing::backOut);
    case 2: return Via(t, tweeny::easing::sinusoidalInOut);
    case 3: return Via(t, tweeny::easing::linear);
    case 4: return Via(t, tweeny::easing::bounceOut);
    default: return Via(t, tweeny::easing::elasticOut);
  }
}

struct PeerSide {
  std::vector<Peer> tweens;
  std::vector<unsigned char> yoyo;
  std::vector<eng::Vec3> values = std::vector<eng::Vec3>(kValues);

  PeerSide() {
    tweens.reserve(kValues);
    for (int i = 0; i < kTweens; ++i) {
      const eng::Vec3 e = EndOf(i);
      Peer t = tweeny::from(0.0f, 0.0f, 0.0f).to(e.x, e.y, e.z).during(kDurationsMs[i % 6]);
      ViaIndex(t, i % 6);
      tweens.push_back(std::move(t));
      yoyo.push_back(Yoyo(i));
    }
    for (int i = 0; i < kSequences; ++i) {
      const eng::Vec3 m = MidOf(i), e = EndOf(i);
      Peer t = tweeny::from(0.0f, 0.0f, 0.0f).to(m.x, m.y, m.z).during(400);
      ViaIndex(t, i % 6);
      t.to(e.x, e.y, e.z).during(300);
      ViaIndex(t, (i + 1) % 6);
      tweens.push_back(std::move(t));
      yoyo.push_back(Yoyo(i));
    }
  }

  void Frame() {
    for (size_t k = 0; k < tweens.size(); ++k) {
      Peer& t = tweens[k];
      const auto& v = t.step(kStepMs);
      values[k] = {std::get<0>(v), std::get<1>(v), std::get<2>(v)};
      // The loops ours plays by itself.
      if (t.direction() > 0 && t.progress() >= 1.0f) {
        if (yoyo[k]) t.backward(); else t.seek(0.0f, true);
      } else if (t.direction() < 0 && t.progress() <= 0.0f) {
        t.forward();
      }
    }
  }
};

struct OurSide {
  eng::ManualClock clock{kStepMs / 1000.0};
  eng::Engine engine{clock};
  std::vector<eng::Vec3> values = std::vector<eng::Vec3>(kValues);

  OurSide() {
    namespace Tween = eng::Tween;
    eng::InstallTweens(engine);
    eng::Tweens::SetCapacity(kTweens + 2 * kSequences, kSequences);
    const auto loop = [](int i) { return Yoyo(i) ? eng::LoopType::Yoyo : eng::LoopType::Restart; };
    for (int i = 0; i < kTweens; ++i) {
      eng::Vec3* v = &values[static_cast<size_t>(i)];
      Tween::To([v] { return *v; }, [v](eng::Vec3 x) { *v = x; }, EndOf(i), kDurationsMs[i % 6] / 1000.0f)
          .SetEase(kEases[i % 6])
          .SetLoops(-1, loop(i));
    }
    for (int i = 0; i < kSequences; ++i) {
      eng::Vec3* v = &values[static_cast<size_t>(kTweens + i)];
      Tween::Sequence()
          .Append(Tween::To([v] { return *v; }, [v](eng::Vec3 x) { *v = x; }, MidOf(i), 0.4f).SetEase(kEases[i % 6]))
          .Append(Tween::To([v] { return *v; }, [v](eng::Vec3 x) { *v = x; }, EndOf(i), 0.3f)
                      .SetEase(kEases[(i + 1) % 6]))
          .SetLoops(-1, loop(i));
    }
    Frame();  // everything starts
  }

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

}  // namespace

int main() {
  eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
  OurSide ours;
  PeerSide peer;
  std::vector<double> a, b;
  for (int r = 0; r < kRounds; ++r) {
    a.push_back(TimeRound(ours));
    b.push_back(TimeRound(peer));
  }
  // Both sides really animated something (and the work is not optimised away).
  double sum = 0;
  for (int i = 0; i < kValues; ++i) sum += ours.values[i].x + peer.values[i].x;
  if (!(sum > 0)) {
    std::fprintf(stderr, "nothing moved\n");
    return 1;
  }
  const double ma = Median(a), mb = Median(b);
  const double na = *std::min_element(a.begin(), a.end()), nb = *std::min_element(b.begin(), b.end());
  std::printf("workload: %d looping tweens + %d looping two-step sequences (Vec3), %d frames x %d rounds\n",
              kTweens, kSequences, kFrames, kRounds);
  std::printf("%-8s %10s %10s\n", "", "median", "min");
  std::printf("%-8s %7.1f ns %7.1f ns  per value per frame\n", "ours", ma, na);
  std::printf("%-8s %7.1f ns %7.1f ns  per value per frame\n", "tweeny", mb, nb);
  std::printf("ratio ours/tweeny: %.2f (median), %.2f (min)\n", ma / mb, na / nb);
  eng::Log::SetSink({});
  return 0;
}
