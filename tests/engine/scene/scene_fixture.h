#pragma once
// An Engine on a manual clock (1/30 s per frame) and a log of lifecycle calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/time.h"
#include "eng/scene/engine.h"
#include "eng/task/task.h"
#include "support/light/log_capture.h"

namespace scene_test {

struct CallLog {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  std::string Joined() const {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
  void Clear() { lines.clear(); }
};

// Records every lifecycle call as "<tag>.<Hook>".
class Probe : public eng::Component {
public:
  Probe(CallLog* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  int updates = 0;
protected:
  void Awake() override { log_->Add(tag_ + ".Awake"); }
  void OnEnable() override { log_->Add(tag_ + ".OnEnable"); }
  void Start() override { log_->Add(tag_ + ".Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { log_->Add(tag_ + ".OnDisable"); }
  void OnDestroy() override { log_->Add(tag_ + ".OnDestroy"); }
private:
  CallLog* log_;
  std::string tag_;
};

class SceneTest : public ::testing::Test {
protected:
  // Order matters: the engine's shutdown calls OnDestroy, which writes to `calls`.
  CallLog calls;
  eng::ManualClock clock{1.0 / 30.0};
  testing_support::LogCapture logs;
  eng::Engine engine{clock};

  void Frame() {
    clock.Step();
    engine.RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

}  // namespace scene_test
