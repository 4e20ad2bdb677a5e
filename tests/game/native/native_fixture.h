#pragma once
// An Engine on a manual clock (1/30 s per frame) with memory preferences, a
// captured log, a fresh run (no bridge object yet) and a link launcher that
// records what it was asked to start instead of starting a browser.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/app/link_opener.h"
#include "eng/core/clock.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"
#include "game/native/native_manager.h"
#include "support/game/game_run.h"
#include "support/game/recording_launcher.h"
#include "support/light/log_capture.h"

namespace native_test {

using RecordingLauncher = testing_support::RecordingLauncher;

using testing_support::RunScope;

class NativeTest : public ::testing::Test {
protected:
  RunScope run;
  RecordingLauncher links;
  eng::ManualClock clock{1.0 / 30.0};
  testing_support::LogCapture logs;
  eng::Engine engine{clock};

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Step();
      engine.RunFrame();
    }
  }
  // Info lines of the log, in order.
  std::vector<std::string> InfoLines() const {
    std::vector<std::string> out;
    for (const auto& e : logs.entries())
      if (e.level == eng::LogLevel::Info) out.push_back(e.text);
    return out;
  }
};

// NativeTest with the bridge object made at once, carrying a T.
template <class T> class BridgeTest : public NativeTest {
protected:
  BridgeTest() {
    Velmo::Module::Native::NativeManager::SetBridgeMaker([this](eng::GameObject& go) {
      bridge = go.AddComponent<T>();
      return Velmo::Module::Native::NativeManager::MakeRoles(bridge);
    });
    Velmo::Module::Native::NativeManager::Init();
  }
  T* bridge = nullptr;
};

}  // namespace native_test
