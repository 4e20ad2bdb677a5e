// Cost of one physics step with 300 dynamic bodies falling into a pile.
#include <benchmark/benchmark.h>

#include "eng/core/random.h"
#include "eng/physics/physics.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"

namespace {

// Times one fixed simulation step over a scene built before the loop starts. The seed is constant,
// so each run begins from the same layout. The bodies are not reset between iterations, so the
// figure averages over whatever stages of the fall the iterations reach.
void BM_PhysicsStep300Bodies(benchmark::State& state) {
  eng::ManualClock clock;
  eng::Engine engine(clock);
  eng::InstallPhysics(engine);
  eng::Random rng(7);
  eng::GameObject* floor = eng::GameObject::Create("floor");
  floor->transform().set_position({0, -5, 0});
  floor->AddComponent<eng::BoxCollider2D>(eng::Vec2{40, 1});
  for (int i = 0; i < 300; ++i) {
    eng::GameObject* g = eng::GameObject::Create("b");
    g->transform().set_position({rng.Range(-8.0f, 8.0f), rng.Range(0.0f, 30.0f), 0});
    // Odd indices get circles and even ones boxes, so 150 of each meet in the pile.
    if (i % 2) g->AddComponent<eng::CircleCollider2D>(0.3f);
    else g->AddComponent<eng::BoxCollider2D>(eng::Vec2{0.5f, 0.5f});
    g->AddComponent<eng::Rigidbody2D>();
  }
  for (auto _ : state) eng::Physics2D::Simulate(0.02f);
  state.counters["bodies"] = 300;
}
BENCHMARK(BM_PhysicsStep300Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
