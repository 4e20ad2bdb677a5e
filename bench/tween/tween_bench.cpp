// Figures for the tween module and the scene core:
//   BM_TweenUpdate        one tween update over 1250 looping tweens and 312
//                         looping sequences (two nested tweens each)
//   BM_EngineFrame        a whole engine frame with those tweens installed
//   BM_CreateAndKill      make a tween and a three-step sequence, then kill both
//   BM_UpdateDispatch     Update over 10,000 components
//   BM_BuildDestroyScene  make and destroy 2,000 objects
// Heap allocations are counted by replacing the global operator new; each
// benchmark reports them per iteration ("allocs").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "eng/core/clock.h"
#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "support/light/internal_access.h"

namespace {
// Measures tween updates, whole frames, tween creation, component dispatch and scene building,
// with a heap allocation count beside most of the timings. The replaced allocation functions add
// to this one counter from anywhere in the program. A benchmark therefore finishes its setup and
// warm-up first, reads the counter, runs its loop, and reports the difference averaged over the
// iterations. The scene building benchmark reports no allocation count.
std::atomic<long long> g_allocations{0};
}

// This program replaces the global allocator, so new and delete do pair with
// malloc and free here; GCC cannot see that across the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  // Relaxed order is enough because only the total matters; no other data is published through
  // this counter.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, while operator new must
  // return a non-null pointer even for size 0.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t align = static_cast<std::size_t>(a);
  // aligned_alloc expects a size that is a multiple of the alignment, so the size is rounded up:
  // 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
// Reports failure by returning null instead of throwing. The request is counted before the outcome
// is known, as in the other forms.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
// Memory from both malloc and aligned_alloc is released with free, so all the delete forms share
// one body. Frees are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kTweens = 1250;
constexpr int kSequences = 312;
// Must match the number of tweens MakeTweens puts in each sequence, since the capacity and the
// per-tween figure are computed from it.
constexpr int kNestedPerSequence = 2;

// Does the least work an Update override can do while leaving a trace, so that dispatch cost
// dominates and a benchmark can check that Update ran.
class Counter : public eng::Component {
public:
  long long updates = 0;
protected:
  void Update() override { ++updates; }
};

// Discards log output for the lifetime of a benchmark. Declare it before the engine: locals are
// destroyed in reverse order, so messages logged during engine teardown are still swallowed.
struct Quiet {
  Quiet() {
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
  }
  ~Quiet() { eng::Log::SetSink({}); }
};

// 1250 tweens of mixed kinds and 312 sequences, all looping forever.
void MakeTweens(std::vector<float>& values) {
  namespace Tween = eng::Tween;
  // Sized once, before any tween is made, because the value tweens below keep raw pointers to
  // elements; growing the vector later would leave them dangling.
  values.assign(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    eng::Transform& t = eng::GameObject::Create("t" + std::to_string(i))->transform();
    float f = static_cast<float>(i % 7);
    eng::TweenHandle h;
    // Nine kinds over 1250 indices: cases 0 to 7 get 139 tweens each and the default gets 138.
    switch (i % 9) {
      case 0:
        h = Tween::Move(t, {f, 1, 0}, 1.0f);
        break;
      case 1:
        h = Tween::LocalMove(t, {1, f, 0}, 0.7f).SetEase(eng::Ease::OutBack);
        break;
      case 2:
        h = Tween::Scale(t, 1.5f, 0.5f).SetEase(eng::Ease::InOutSine);
        break;
      case 3:
        h = Tween::LocalRotateZ(t, 360, 2.0f, eng::RotateMode::FastBeyond360).SetEase(eng::Ease::Linear);
        break;
      case 4:
        h = Tween::LocalJump(t, {2, 0, 0}, 1, 2, 1.2f);
        break;
      case 5:
        h = Tween::PunchPosition(t, {0.3f, 0, 0}, 0.75f, 2, 1);
        break;
      case 6:
        h = Tween::ShakePosition(t, 2.0f, eng::Vec3{0.5f, 0.5f, 0}, 1, 90, true);
        break;
      case 7: {
        // The lambdas capture this pointer by value, since the local itself is gone by the time
        // the tween runs.
        float* v = &values[static_cast<size_t>(i)];
        h = Tween::To(
                &t, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.9f)
                .SetEase(eng::Ease::OutBounce);
        break;
      }
      default:
        h = Tween::Rotate(t, eng::Quat::EulerZ(90), 0.6f).SetEase(eng::Ease::OutElastic);
        break;
    }
    // Nine is odd, so each kind gets both loop types: case 0 is hit by i = 0 (Restart) and i = 9
    // (Yoyo). Endless loops keep the amount of live work constant however many iterations are run.
    h.SetLoops(-1, i % 2 ? eng::LoopType::Yoyo : eng::LoopType::Restart);
  }
  for (int i = 0; i < kSequences; ++i) {
    eng::Transform& t = eng::GameObject::Create("s" + std::to_string(i))->transform();
    // Only the move and the scale are tweens of their own; the interval and the callbacks are not
    // counted in kNestedPerSequence.
    Tween::Sequence()
        .AppendCallback([] {})
        .Append(Tween::LocalMove(t, {1, 1, 0}, 0.4f))
        .Join(Tween::Scale(t, 1.2f, 0.2f))
        .AppendInterval(0.1f)
        .AppendCallback([] {})
        .SetLoops(-1, i % 2 ? eng::LoopType::Yoyo : eng::LoopType::Restart);
  }
}

void BM_TweenUpdate(benchmark::State& state) {
  Quiet quiet;
  eng::ManualClock clock;
  eng::Engine engine(clock);
  eng::InstallTweens(engine);
  // Room for 1250 + 312 * 2 = 1874 tweens and 312 sequences, reserved before any is made. The
  // over_capacity counter below reports whether that was enough.
  eng::Tweens::SetCapacity(kTweens + kSequences * kNestedPerSequence, kSequences);
  std::vector<float> values;
  MakeTweens(values);
  // Warm up: everything started and every loop wrapped at least once.
  for (int i = 0; i < 90; ++i) {
    clock.Step();
    engine.RunFrame();
  }
  const float dt = 1.0f / 30.0f;
  const long long before = g_allocations.load();
  for (auto _ : state) {
    // The loop calls the tween update directly instead of running an engine frame, so the frame
    // count is moved on by hand.
    ++eng::InternalAccess::TimeStateOf().frameCount;
    eng::Tweens::Update(dt, dt);
  }
  const long long allocs = g_allocations.load() - before;
  // Counts each sequence as a node along with its nested tweens: 1250 + 312 * 3 = 2186.
  const double nodes = kTweens + kSequences * (1 + kNestedPerSequence);
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
  state.counters["tweens"] = nodes;
  // The rate flag gives nodes per second over all iterations, and the inversion turns that into
  // seconds per node. An iteration of 218.6 us over 2186 nodes would show as 100 ns.
  state.counters["per_tween"] =
      benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["over_capacity"] = eng::Tweens::GetStats().overCapacity ? 1 : 0;
  state.counters["live"] = eng::Tweens::TweenCount() + eng::Tweens::SequenceCount();
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

// Same tweens and warm-up as BM_TweenUpdate, but each iteration steps the clock and runs a full
// frame, so the gap between the two figures is what the rest of the frame costs.
void BM_EngineFrame(benchmark::State& state) {
  Quiet quiet;
  eng::ManualClock clock;
  eng::Engine engine(clock);
  eng::InstallTweens(engine);
  eng::Tweens::SetCapacity(kTweens + kSequences * kNestedPerSequence, kSequences);
  std::vector<float> values;
  MakeTweens(values);
  for (int i = 0; i < 90; ++i) {
    clock.Step();
    engine.RunFrame();
  }
  const long long before = g_allocations.load();
  for (auto _ : state) {
    clock.Step();
    engine.RunFrame();
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_CreateAndKill(benchmark::State& state) {
  Quiet quiet;
  eng::ManualClock clock;
  eng::Engine engine(clock);
  eng::InstallTweens(engine);
  eng::Tweens::SetCapacity(kTweens, kSequences);
  eng::Transform& t = eng::GameObject::Create("target")->transform();
  int calls = 0;
  const long long before = g_allocations.load();
  // No frame runs between creation and KillAll, so no update time is included. Killing in each
  // iteration also keeps live tweens from piling up.
  for (auto _ : state) {
    eng::Tween::LocalMove(t, {1, 2, 0}, 0.3f).SetEase(eng::Ease::OutBack).OnComplete([&calls] { ++calls; });
    eng::Tween::Sequence()
        .Append(eng::Tween::Scale(t, 1.2f, 0.2f))
        .AppendInterval(0.1f)
        .AppendCallback([&calls, &t] { calls += t.GetInstanceID(); })
        .SetId("pulse")
        .SetTarget(&t);
    eng::Tweens::KillAll();
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_CreateAndKill)->Unit(benchmark::kNanosecond);

void BM_UpdateDispatch(benchmark::State& state) {
  Quiet quiet;
  eng::ManualClock clock;
  eng::Engine engine(clock);
  const int objects = static_cast<int>(state.range(0));
  std::vector<Counter*> counters;
  counters.reserve(static_cast<size_t>(objects));
  for (int i = 0; i < objects; ++i) counters.push_back(eng::GameObject::Create("o")->AddComponent<Counter>());
  clock.Step();
  engine.RunFrame();  // Start runs, the update list settles
  const long long before = g_allocations.load();
  // Calls the world's update dispatch alone, leaving out the other work of RunFrame.
  for (auto _ : state) eng::InternalAccess::DispatchUpdate(engine.world());
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
  // Inverted rate, as for per_tween: 10000 objects in 1 ms would show as 100 ns each.
  state.counters["per_object"] =
      benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (counters.front()->updates < 1) state.SkipWithError("Update was not dispatched");
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BuildDestroyScene(benchmark::State& state) {
  Quiet quiet;
  eng::ManualClock clock;
  eng::Engine engine(clock);
  const int objects = static_cast<int>(state.range(0));
  constexpr int kChildren = 9;  // roots with nine children each
  for (auto _ : state) {
    eng::World& world = engine.world();
    eng::Scene* scene = world.CreateScene("bench");
    world.SetActiveScene(scene);
    // 2000 objects make 2000 / 10 = 200 roots, each with nine children. Use multiples of ten as
    // the argument: the division rounds down, and the check below expects the full count.
    for (int i = 0; i < objects / (kChildren + 1); ++i) {
      eng::GameObject* root = eng::GameObject::Create("root");
      root->AddComponent<Counter>();
      for (int c = 0; c < kChildren; ++c) {
        eng::GameObject* child = eng::GameObject::Create("child", &root->transform());
        child->AddComponent<Counter>();
      }
    }
    if (world.liveObjectCount() < static_cast<size_t>(objects)) state.SkipWithError("scene not built");
    // Unloading is timed together with building, and it returns the world to its earlier size
    // before the next iteration.
    world.UnloadScene(scene);
  }
  state.counters["objects"] = objects;
}
BENCHMARK(BM_BuildDestroyScene)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
