// Costs of the animation module per engine frame: clips stepping and
// drawing, skeletons posing and drawing, and loading a clip's JSON.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "eng/anim/anim.h"
#include "eng/core/clock.h"
#include "eng/core/log.h"
#include "eng/render/texture.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"

namespace {

// The sprite lookup handed to both parsers. It ignores the part name and returns one static
// sprite, so the texture is created on the first call and stays out of the cost of later ones.
std::shared_ptr<eng::Sprite> PartSprite(const std::string&) {
  static auto sprite = eng::Sprite::Create(eng::Texture::Solid(64, 64, eng::Color::White(), "part"));
  return sprite;
}

// An idle clip like the lobby animals': 48 frames, `parts` layers keyed every 2 frames.
std::string IdleClipJson(int parts) {
  std::string partsJson, layers;
  for (int p = 0; p < parts; ++p) {
    std::string name = "p" + std::to_string(p);
    partsJson += (p ? "," : "") + std::string("\"") + name + "\":\"part\"";
    std::string keys;
    // Keys fall on 0, 2, ... 46; the step then shrinks to 1 so that the last key lands on 47, the
    // end of the sequence. That makes 25 keys per layer, or 150 for a clip of 6 parts.
    for (int f = 0; f <= 47; f += (f == 46 ? 1 : 2))
      keys += (keys.empty() ? "" : ",") + std::string("{\"f\":") + std::to_string(f) +
              ",\"x\":" + std::to_string(0.01 * f) + ",\"y\":" + std::to_string(0.02 * p) +
              ",\"rot\":" + std::to_string(f % 7) + "}";
    layers += (p ? "," : "") + std::string("{\"part\":\"") + name + "\",\"order\":" + std::to_string(p) +
              ",\"keys\":[" + keys + "]}";
  }
  // Both ends of the sequence count: 0 to 47 are the 48 frames of frameCount, two seconds at 24
  // fps.
  return "{\"frameRate\":24,\"frameCount\":48,\"parts\":{" + partsJson + "},\"layers\":[" + layers +
         "],\"sequences\":[{\"name\":\"idle\",\"from\":0,\"to\":47}]}";
}

// Silences the log for its scope: the member's initializer installs an empty sink and keeps the
// replaced one for the destructor. Declare it before the engine, so that it is destroyed last and
// also covers the engine's teardown.
struct QuietLog {
  eng::Log::Sink previous = eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
  ~QuietLog() { eng::Log::SetSink(previous); }
};

void BM_ClipParse(benchmark::State& state) {
  // The text is parsed once out here, so the loop times just the step from JSON document to clip.
  auto doc = eng::json::Json::parse(IdleClipJson(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(eng::ParseClip(doc, "bench.clip.json", PartSprite));
  state.SetLabel(std::to_string(state.range(0)) + " parts, 48 frames");
}
BENCHMARK(BM_ClipParse)->Arg(6)->Arg(12);

// One engine frame with N looping clips (6 parts each) playing at 24 fps,
// then every clip drawn into one list.
void BM_ClipsFrame(benchmark::State& state) {
  QuietLog quiet;
  // At 30 steps a second against 24 clip frames, each step moves a clip by 0.8 of a frame, and the
  // two-second loop repeats every 60 engine frames.
  eng::ManualClock clock(1.0 / 30.0);
  eng::Engine engine(clock);
  eng::InstallAnimation(engine);
  // Parsed once and shared by all the players, so N scales the playing and drawing, not the clip
  // data.
  auto clip = eng::ParseClip(eng::json::Json::parse(IdleClipJson(6)), "bench.clip.json", PartSprite);
  std::vector<eng::VectorClip*> clips;
  for (int i = 0; i < state.range(0); ++i) {
    eng::GameObject* go = eng::GameObject::Create("clip");
    go->transform().set_localPosition({0.01f * i, 0, 0});
    auto* c = eng::AddClipPlayer(*go, clip);
    c->set_loopMode(eng::ClipLoopMode::Loop);
    c->Play();
    clips.push_back(c->clip());
  }
  eng::DrawList list;
  for (auto _ : state) {
    clock.Step();
    engine.RunFrame();
    // Starts the list afresh for each frame. The transform maps one unit to 64 pixels, flips y and
    // puts the origin mid-screen: (1, 1) lands on (704, 296).
    list.Reset(1280, 720, {64, 0, 0, -64, 640, 360});
    for (eng::VectorClip* c : clips) c->Draw(list, nullptr);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  // An item is one clip stepped and drawn for one frame, so items per second can be compared
  // between the Arg sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel(std::to_string(state.range(0)) + " clips");
}
BENCHMARK(BM_ClipsFrame)->Arg(10)->Arg(100)->Arg(500);

// One engine frame with N skeletons of 10 bones in a chain, looping, drawn.
void BM_SkeletonsFrame(benchmark::State& state) {
  QuietLog quiet;
  eng::ManualClock clock(1.0 / 30.0);
  eng::Engine engine(clock);
  eng::InstallAnimation(engine);
  // b0 is the root; each later bone names the one before it as parent and sits 0.3 along x from
  // it, so b9 hangs nine links down the chain.
  std::string bones = "{\"name\":\"b0\"}", slots, timelines;
  for (int b = 1; b < 10; ++b)
    bones += ",{\"name\":\"b" + std::to_string(b) + "\",\"parent\":\"b" + std::to_string(b - 1) + "\",\"x\":0.3}";
  // Each bone gets a slot to draw and both a rotate and a translate timeline, so no bone is left
  // idle. The keys span one second, 30 engine frames.
  for (int b = 0; b < 10; ++b) {
    std::string n = "b" + std::to_string(b);
    slots += (b ? "," : "") + std::string("{\"name\":\"") + n + "\",\"bone\":\"" + n + "\",\"attachment\":\"part\"}";
    timelines += (b ? "," : "") + std::string("\"") + n +
                 "\":{\"rotate\":[{\"t\":0,\"v\":0},{\"t\":0.5,\"v\":8},{\"t\":1,\"v\":0}],"
                 "\"translate\":[{\"t\":0,\"x\":0,\"y\":0},{\"t\":1,\"x\":0.1,\"y\":0}]}";
  }
  std::string json =
      "{\"bones\":[" + bones + "],\"slots\":[" + slots + "],\"animations\":{\"idle\":{\"bones\":{" + timelines + "}}}}";
  auto skel = eng::ParseSkeleton(eng::json::Json::parse(json), "bench.skel.json", PartSprite);
  std::vector<eng::SkeletonAnimation*> all;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = eng::GameObject::Create("skel")->AddComponent<eng::SkeletonAnimation>();
    s->set_skeleton(skel);
    s->PlayAnimation("idle", true);
    all.push_back(s);
  }
  eng::DrawList list;
  for (auto _ : state) {
    clock.Step();
    engine.RunFrame();
    list.Reset(1280, 720, {64, 0, 0, -64, 640, 360});
    for (eng::SkeletonAnimation* s : all) s->Draw(list, nullptr);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel(std::to_string(state.range(0)) + " skeletons of 10 bones");
}
BENCHMARK(BM_SkeletonsFrame)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
