#pragma once
// The game's scenes on the headless app (1/30 s a frame): tweens, clips,
// physics, scene loading, the real templates and scenes, a scripted HTTP
// transport that answers the internet check, memory preferences, a fresh
// run. Helpers tap UI rects where they are drawn and run until a scene is
// active.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/scenes.h"
#include "content/templates/effects/effect_templates.h"
#include "content/templates/guards/guard_templates.h"
#include "content/templates/loading/loading_template.h"
#include "content/templates/popups/popup_templates.h"
#include "content/templates/widgets/widget_templates.h"
#include "eng/anim/anim.h"
#include "eng/audio/audio.h"
#include "eng/net/fake_transport.h"
#include "eng/net/http.h"
#include "eng/physics/physics.h"
#include "eng/prefs/memory_preferences.h"
#include "eng/prefs/prefs.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "eng/ui/canvas.h"
#include "eng/ui/rect_transform.h"
#include "game/audio/custom_audio_source.h"
#include "game/audio/sound_manager.h"
#include "game/core/build_settings.h"
#include "game/core/cut_scene.h"
#include "game/core/game_scene_controller.h"
#include "support/game/game_run.h"
#include "support/game/recording_launcher.h"
#include "support/headless/headless_app.h"

namespace scene_test {

inline testing_support::HeadlessOptions Options(bool pixels) {
  // A fresh run before the app exists: its start-up reads the statics.
  eng::Preferences::Install(std::make_unique<eng::MemoryPreferences>());
  return testing_support::FreshRunOptions(pixels);
}

class SceneTest : public ::testing::Test {
protected:
  explicit SceneTest(bool pixels = false) : app_(Options(pixels)) {
    eng::InstallTweens(app_.engine());
    eng::InstallAnimation(app_.engine());
    eng::InstallPhysics(app_.engine());
    eng::InstallScenes(app_.engine());
    audio_ = std::make_unique<eng::Audio>(
        eng::AudioSettings{.device = eng::AudioDeviceKind::Null, .clock = &app_.app().clock()});
    audioHook_ = app_.engine().AddHook(eng::Phase::Pump, 10, "audio", [this] { audio_->Update(); });
    auto fake = std::make_unique<eng::net::FakeTransport>();
    http_ = fake.get();
    eng::net::Http::Current().Reset();
    eng::net::Http::Install(std::move(fake));
    app_.engine().AddHook(eng::Phase::Posts, 0, "http", [] { eng::net::Http::Current().Poll(); });
    http_->Respond(nautilo::BuildSettings::Current().internetCheckAddress, eng::net::FakeReply(200, ""));
    nautilo::content::RegisterWidgetTemplates();
    nautilo::content::RegisterEffectTemplates();
    nautilo::content::RegisterPopupTemplates();
    nautilo::content::RegisterGuardTemplates();
    nautilo::content::RegisterLoadingTemplate();
    nautilo::content::RegisterScenes();
  }
  ~SceneTest() override {
    app_.engine().RemoveHook(audioHook_);
    eng::net::Http::Current().Reset();
    eng::net::Http::Install(nullptr);
    testing_support::ResetGameRun();
  }

  testing_support::HeadlessApp& app() { return app_; }
  testing_support::LogCapture& logs() { return app_.log(); }
  eng::net::FakeTransport& http() { return *http_; }
  void Frames(int n) { app_.RunFrames(n); }

  // Runs frames until `scene` is active (false after `maxFrames`).
  bool RunUntilScene(const std::string& scene, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (eng::SceneManager::activeSceneName() == scene && !eng::SceneManager::isLoading()) return true;
      Frames(1);
    }
    return eng::SceneManager::activeSceneName() == scene;
  }
  // The first live component of type T (on an inactive object too, when
  // asked), or nullptr.
  template <class T> static T* Find(bool includeInactive = false) {
    auto all = eng::FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  // The cut-scene step named `name`, or nullptr.
  static nautilo::CutScene* Film(const std::string& name) {
    for (nautilo::CutScene* c : eng::FindObjectsOfType<nautilo::CutScene>())
      if (c->gameObject().name() == name) return c;
    return nullptr;
  }
  // Loads a chapter's scene as the game does, with the chapter as current game.
  void OpenChapterScene(nautilo::EGameType chapter, const char* scene) {
    nautilo::GameSceneController::InitializeGame(chapter);
    eng::SceneManager::LoadScene(scene);
    ASSERT_TRUE(RunUntilScene(scene, 5));
  }
  // The first scene the shipped configuration lists for a chapter (its
  // placeholder until the chapter is built).
  static std::string FirstSceneOf(nautilo::EGameType chapter) {
    const std::vector<std::string> names = nautilo::GameSceneController::GetGameSceneNames(chapter);
    return names.empty() ? std::string() : names.front();
  }
  // The clip names on the sound manager's track `track` (narration: "narration").
  static std::vector<std::string> TrackClips(const std::string& track) {
    std::vector<std::string> names;
    if (nautilo::AudioTrack* t = nautilo::SoundManager::Instance()->GetTrackByNameOrNull(track))
      for (const auto& h : t->audios)
        if (nautilo::CustomAudioSource* s = h.get(); s && s->Clip()) names.push_back(s->Clip()->name());
    return names;
  }
  // The screen point at the middle of a UI rect (overlay canvases).
  static eng::Vec2 ScreenCentre(const eng::RectTransform& rt) {
    eng::Vec3 c[4];
    rt.GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // Where a UI object is on the screen: overlay canvases place rects in
  // screen pixels, camera canvases in the world.
  eng::Vec2 ScreenPointOf(const eng::Component& c) {
    const eng::Vec2 centre = ScreenCentre(static_cast<const eng::RectTransform&>(c.transform()));
    const eng::Canvas* canvas = c.GetComponentInParent<eng::Canvas>();
    if (canvas && canvas->rootCanvas()->renderMode == eng::RenderMode::ScreenSpaceCamera) return app_.ToScreen(centre);
    return centre;
  }
  void TapOn(const eng::Component& c) { app_.Tap(ScreenPointOf(c)); }

#ifdef NAUTILO_SCENE_SHOTS_DIR
  // Saves the screen as scene_shots/`name`.png (1280 x 720 apps) and counts
  // its distinct colours on a coarse grid: a screen that drew nothing has one.
  int Shot(const std::string& name) {
    std::filesystem::create_directories(NAUTILO_SCENE_SHOTS_DIR);
    EXPECT_TRUE(app_.Screenshot(std::string(NAUTILO_SCENE_SHOTS_DIR) + "/" + name + ".png"));
    std::set<uint32_t> colours;
    for (int y = 8; y < 720; y += 24)
      for (int x = 8; x < 1280; x += 24) {
        const eng::Color32 c = app_.ReadPixel(x, y);
        colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
      }
    return static_cast<int>(colours.size());
  }
#endif

  // No browser ever starts from a test.
  testing_support::RecordingLauncher opener_;

private:
  testing_support::HeadlessApp app_;
  std::unique_ptr<eng::Audio> audio_;
  eng::Engine::HookId audioHook_ = 0;
  eng::net::FakeTransport* http_ = nullptr;
};

}  // namespace scene_test
