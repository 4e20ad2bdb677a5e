#pragma once
// An Engine on a manual clock (1/30 s per frame) with the animation hooks
// installed, plus small asset builders: solid-colour sprites by name and
// clips, skeletons and keyframe animations parsed from inline JSON.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/anim.h"
#include "eng/core/error.h"
#include "eng/core/time.h"
#include "eng/render/texture.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"
#include "support/light/log_capture.h"

namespace anim_test {

// Sprites a test's JSON can name: "<w>x<h>" gives a white w x h pixel
// sprite (pivot at its centre, 128 px per unit); any other name is missing.
inline std::shared_ptr<eng::Sprite> TestSprite(const std::string& path) {
  static std::map<std::string, std::shared_ptr<eng::Sprite>> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  int w = 0, h = 0;
  if (std::sscanf(path.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
    throw eng::ResourceError(path, "no such test sprite");
  auto sprite = eng::Sprite::Create(eng::Texture::Solid(w, h, eng::Color::White(), path), {0.5f, 0.5f}, 128.0f, path);
  cache.emplace(path, sprite);
  return sprite;
}

inline std::shared_ptr<eng::ClipAsset> ClipFromJson(const std::string& text,
                                                    const std::string& name = "test.clip.json") {
  return eng::ParseClip(eng::json::Json::parse(text), name, TestSprite);
}
inline std::shared_ptr<eng::SkeletonAsset> SkeletonFromJson(const std::string& text,
                                                            const std::string& name = "test.skel.json") {
  return eng::ParseSkeleton(eng::json::Json::parse(text), name, TestSprite);
}
inline std::shared_ptr<eng::KeyframeAsset> KeyframesFromJson(const std::string& text,
                                                             const std::string& name = "test.anim.json") {
  return eng::ParseKeyframes(eng::json::Json::parse(text), name);
}

// A clip of `frames` frames at `rate` fps with one 128x128 part "dot" whose
// x equals the frame number, and the given sequences ("name:from:to").
inline std::shared_ptr<eng::ClipAsset> CountingClip(int frames, float rate = 30,
                                                    const std::vector<std::string>& sequences = {},
                                                    const std::string& name = "counting.clip.json") {
  std::string seq;
  for (const std::string& s : sequences) {
    auto a = s.find(':'), b = s.rfind(':');
    seq += (seq.empty() ? "" : ",") + std::string("{\"name\":\"") + s.substr(0, a) +
           "\",\"from\":" + s.substr(a + 1, b - a - 1) + ",\"to\":" + s.substr(b + 1) + "}";
  }
  std::string text =
      "{\"frameRate\":" + std::to_string(rate) + ",\"frameCount\":" + std::to_string(frames) +
      ",\"parts\":{\"dot\":\"128x128\"},\"layers\":[{\"part\":\"dot\",\"keys\":[{\"f\":0,\"x\":0},{\"f\":" +
      std::to_string(frames - 1) + ",\"x\":" + std::to_string(frames - 1) + "}]}],\"sequences\":[" + seq + "]}";
  return ClipFromJson(text, name);
}

class AnimTest : public ::testing::Test {
protected:
  eng::ManualClock clock{1.0 / 30.0};
  testing_support::LogCapture logs;
  eng::Engine engine{clock};

  AnimTest() { eng::InstallAnimation(engine); }

  void Frame() {
    clock.Step();
    engine.RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

}  // namespace anim_test
