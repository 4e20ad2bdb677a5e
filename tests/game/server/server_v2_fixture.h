#pragma once
// The newer server client on the headless app: the fake transport, tweens,
// an event system, the real promotion, popup and gate templates, a fixed
// Unix clock the test moves by hand, and a native bridge that answers a
// chosen version code and records what it was asked to open.
#include <cstdint>
#include <string>
#include <vector>

#include "content/templates/guards/guard_templates.h"
#include "content/templates/popups/popup_templates.h"
#include "content/templates/promotion/promotion_templates.h"
#include "eng/core/device.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tweens.h"
#include "eng/ui/event_system.h"
#include "game/core/build_settings.h"
#include "game/core/game_manager.h"
#include "game/native/dummy_native_manager.h"
#include "game/native/native_manager.h"
#include "game/server/server_manager_v2.h"
#include "server_fixture.h"
#include "support/game/recording_launcher.h"

namespace server_test {

// 2026-12-01 00:00:00 UTC.
inline constexpr std::int64_t kStartMs = 1'795'996'800'000;

class RecordingBridge : public Velmo::Module::Native::DummyNativeManager {
public:
  static inline int versionCode = 0;
  static inline std::vector<std::string>* opened = nullptr;
  int GetVersionCode() override { return versionCode; }
  void MoreApp(const std::string& id) override { Record("more " + id); }
  void ShowAppPage(const std::string& id) override { Record("store " + id); }
  void ShowYoutube(const std::string& url) override { Record("video " + url); }

private:
  static void Record(const std::string& what) {
    if (opened) opened->push_back(what);
  }
};

class ServerV2Test : public ServerTest {
protected:
  using Manager = Velmo::Module::Server::ServerManagerV2;
  static constexpr const char* kBase = "http://127.0.0.1:8765";

  std::int64_t nowMs = kStartMs;
  std::vector<std::string> opened;  // by the native bridge
  testing_support::RecordingLauncher links;
  int done = 0;  // AllOrderedResponseDone

  ServerV2Test() {
    eng::InstallTweens(app.engine());
    nautilo::content::RegisterPopupTemplates();
    nautilo::content::RegisterGuardTemplates();
    nautilo::content::RegisterPromotionTemplates();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    Manager::SetUnixClock([this] { return nowMs; });
    eng::DeviceFacts::Current().packageId = "com.example.nautilo";
    eng::DeviceFacts::Current().versionName = "1.0.3";
    eng::DeviceFacts::Current().developmentBuild = false;
    nautilo::GameManager::Language = nautilo::ELanguage::English;
    RecordingBridge::versionCode = 0;
    RecordingBridge::opened = &opened;
    Velmo::Module::Native::NativeManager::SetBridgeMaker([](eng::GameObject& go) {
      return Velmo::Module::Native::NativeManager::MakeRoles(go.AddComponent<RecordingBridge>());
    });
    app.RunFrames(1);
  }
  ~ServerV2Test() override { RecordingBridge::opened = nullptr; }

  static std::string Url(const std::string& path) { return std::string(kBase) + path; }
  void AnswerInit(const std::string& body) {
    http->Respond(Url(Manager::OTHER_V2_URL), eng::net::FakeReply(200, body));
  }
  void AnswerLogs() {
    for (const char* path : {Manager::AD_SHOW_LOG_V2_URL, Manager::AD_CLICK_LOG_V2_URL, Manager::AD_EVENT_LOG_V2_URL})
      http->Respond(Url(path), eng::net::FakeReply(200, R"({"success": "true", "data": ""})"));
  }
  // The manager as the intro makes it, with the title's listener.
  Manager* Create() {
    Manager* m = Manager::Instance();
    m->AllOrderedResponseDone.Add([this] { ++done; });
    return m;
  }
  // The bodies sent to `path`, in order.
  std::vector<std::string> Sent(const std::string& path) const {
    std::vector<std::string> out;
    for (const auto& r : http->requests())
      if (r.url == Url(path)) out.push_back(r.body);
    return out;
  }
};

}  // namespace server_test
