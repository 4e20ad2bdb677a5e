#pragma once
// Timing of one node (private to the tween module): loops, totals and the
// snapping of float frame steps. Pure functions of the node; inline because
// the update calls them for every tween every frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tween/tween_node.h"

namespace eng::detail {

// Times closer than this count as equal: frame steps arrive as floats, and
// 9 x (1/30 s) must finish a 0.3 s tween on the ninth frame, not the tenth.
inline constexpr double kTimeEps = 1e-5;
// A node plays out at most this many loops in one update; the rest are skipped.
inline constexpr int kMaxWrapsPerUpdate = 64;

// Played time of all loops (infinity for endless loops); the delay is not counted.
inline double Total(const TweenNode& n) {
  if (n.runLoops < 0) return std::numeric_limits<double>::infinity();
  return n.duration * n.runLoops;
}

// Time the node takes inside a sequence: delay and loops (one loop if endless).
inline double Span(const TweenNode& n) { return n.delay + n.duration * (n.runLoops < 0 ? 1 : n.runLoops); }

// Loops finished after `elapsed` seconds of play.
inline long LoopsDone(const TweenNode& n, double elapsed) {
  if (n.duration <= 0) return (n.runLoops >= 0 && elapsed >= Total(n)) ? n.runLoops : 0;
  double done = std::floor(elapsed / n.duration + kTimeEps / n.duration);
  if (n.runLoops >= 0) done = std::min(done, static_cast<double>(n.runLoops));
  return static_cast<long>(std::min(done, static_cast<double>(std::numeric_limits<int>::max())));
}

inline int CompletedLoops(const TweenNode& n) {
  if (n.complete) return std::max(n.runLoops, 0);
  if (n.duration <= 0) return 0;
  return static_cast<int>(LoopsDone(n, n.elapsed));
}

// std::round and std::floor of a time ratio (never negative) without the
// libm calls they compile to at -O2: the update takes both for every tween.
inline double RoundRatio(double q) {
  if (!(q < 4.0e15)) return std::round(q);
  const double k = static_cast<double>(static_cast<int64_t>(q));
  return q - k >= 0.5 ? k + 1 : k;
}
inline double FloorRatio(double q) {
  if (!(q < 4.0e15)) return std::floor(q);
  return static_cast<double>(static_cast<int64_t>(q));
}

// LoopAt with q = elapsed / duration already worked out.
inline void LoopAtRatio(const TweenNode& n, double elapsed, double q, int& loop, double& t) {
  if (n.duration <= 0) {
    loop = std::max(0, n.runLoops - 1);
    t = 1;
    return;
  }
  if (n.runLoops >= 0 && elapsed >= Total(n)) {
    loop = n.runLoops - 1;
    t = 1;
    return;
  }
  const double f = FloorRatio(q);
  loop = static_cast<int>(std::min(f, static_cast<double>(std::numeric_limits<int>::max() - 1)));
  t = q - f;
}

// The loop being played at `elapsed` and the normalised time in it; the end
// of the last loop is (last, 1), not (last + 1, 0).
inline void LoopAt(const TweenNode& n, double elapsed, int& loop, double& t) {
  LoopAtRatio(n, elapsed, n.duration > 0 ? elapsed / n.duration : 0.0, loop, t);
}

// `elapsed` (within [0, total]) pulled onto a loop boundary or the end when
// within kTimeEps of it; `q` gets snapped elapsed / duration. One division
// unless the snap moved the time.
inline double SnapRatio(const TweenNode& n, double elapsed, double& q) {
  const double given = elapsed;
  q = 0;
  if (n.duration > 0) {
    q = elapsed / n.duration;
    const double k = RoundRatio(q);
    if (std::fabs(elapsed - k * n.duration) < kTimeEps) elapsed = k * n.duration;
  }
  const double total = Total(n);
  if (total - elapsed < kTimeEps) elapsed = total;
  elapsed = std::clamp(elapsed, 0.0, total);
  if (elapsed != given && n.duration > 0) q = elapsed / n.duration;
  return elapsed;
}

// The common case of a step: `to` lies inside a loop, away from its
// boundaries and from the end, so SnapRatio would leave it alone and no loop
// or end is crossed onto. Then sets what LoopAt gives and returns true;
// false means the full path (SnapRatio, LoopAtRatio) is needed.
inline bool InsideLoop(const TweenNode& n, double to, int& loop, double& t) {
  if (!(n.duration > 0) || to < 0) return false;
  if (n.runLoops >= 0 && Total(n) - to < kTimeEps) return false;
  const double q = to / n.duration;
  const double f = FloorRatio(q);
  // The nearest loop boundary is the start or the end of loop f.
  const double into = to - f * n.duration;
  if (into < kTimeEps || n.duration - into < kTimeEps) return false;
  loop = static_cast<int>(std::min(f, static_cast<double>(std::numeric_limits<int>::max() - 1)));
  t = q - f;
  return true;
}

inline double Snap(const TweenNode& n, double elapsed) {
  double q;
  return SnapRatio(n, elapsed, q);
}

}  // namespace eng::detail
