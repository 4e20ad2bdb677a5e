/*
 * Plays the intro on a headless app and checks what a player would notice: the picture, the sting
 * and a single report at the end. The fixture wires animation, audio and the clip loader into the
 * app's engine and adds a camera with a telltale background. Each test adds its listener before
 * calling ShowIntroVideo(), then steps frames, as playback and its end report advance with them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "eng/anim/anim.h"
#include "eng/audio/audio.h"
#include "eng/audio/audio_clip_loader.h"
#include "eng/audio/audio_source.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/world.h"
#include "game/native/intro_video_player.h"
#include "game/native/native_manager.h"
#include "native_fixture.h"
#include "support/headless/headless_app.h"
#include "support/light/temp_dir.h"

using namespace Velmo::Module::Native;

namespace {

// The intro on the real app: baked clip and sting, software pixels, clips
// and sound installed as the game installs them.
class IntroVideoTest : public ::testing::Test {
protected:
  // Declared first, so it is destroyed last, after the app and the audio.
  native_test::RunScope run;
  // Before the app: the app's end destroys the sources while the mixer lives.
  std::optional<eng::Audio> audio;
  testing_support::HeadlessApp app{[] {
    testing_support::HeadlessOptions o;
    o.width = 320;
    o.height = 180;
    return o;
  }()};

  IntroVideoTest() {
    eng::InstallAnimation(app.engine());
    eng::AudioSettings settings;
    settings.device = eng::AudioDeviceKind::Null;
    // The mixer shares the app's clock, so sound advances with the stepped frames and not with
    // real time.
    settings.clock = &app.app().clock();
    audio.emplace(settings);
    app.engine().AddHook(eng::Phase::Pump, 10, "audio", [this] { audio->Update(); });
    std::filesystem::path root = app.app().assetDir();
    // The loader keeps its own copy of root, so it doesn't depend on this constructor's locals.
    eng::Resources::RegisterLoader<eng::AudioClip>(
        {".ogg", ".wav"},
        [root](const std::string&, const std::string& path) { return eng::LoadAudioClip(root, path); });
    // The entry scene's own camera, in a colour the intro never shows.
    auto* camera = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
    camera->gameObject().tag = "MainCamera";
    camera->backgroundColor = {1, 0, 1, 1};
  }

  bool SceneShows() {
    // The centre of the 320 by 180 picture. The camera's {1, 0, 1} reads back as 255, 0, 255, and
    // any other colour means that something covers the scene.
    eng::Color32 c = app.ReadPixel(160, 90);
    return c.r == 255 && c.g == 0 && c.b == 255;
  }
};

TEST_F(IntroVideoTest, TheMakerIntroPlaysFullScreenWithItsStingThenReportsItsEndOnce) {
  int finished = 0;
  NativeManager::NativeEvent()->AddIntroVideoListener([&] { ++finished; });
  app.RunFrames(1);
  // Without this check, the later EXPECT_FALSE(SceneShows()) could pass on a scene that was never
  // drawn.
  ASSERT_TRUE(SceneShows());

  NativeManager::NativeBridge()->ShowIntroVideo();
  app.RunFrames(1);
  EXPECT_TRUE(app.log().Contains("DummyNativeManager - ShowIntroVideo()"));
  EXPECT_FALSE(SceneShows()) << "the intro covers the scene";
  auto* player = eng::FindObjectOfType<IntroVideoPlayer>();
  ASSERT_NE(player, nullptr);
  auto* sting = player->gameObject().GetComponent<eng::AudioSource>();
  ASSERT_NE(sting, nullptr) << app.log().Dump();
  EXPECT_TRUE(sting->isPlaying());

  // A second request while it plays does not start another.
  NativeManager::NativeBridge()->ShowIntroVideo();
  EXPECT_EQ(eng::FindObjectsOfType<IntroVideoPlayer>().size(), 1u);

  // 72 frames at 24 fps: three seconds, 90 frames of the game.
  app.RunFrames(86);
  // One frame ran after the request and 86 more here: 87 frames at 30 per second are 2.9 s.
  EXPECT_EQ(finished, 0) << "2.9 s in, the intro still plays";
  EXPECT_FALSE(SceneShows());
  ASSERT_TRUE(app.RunUntil([&] { return finished > 0; }, 15));
  // Two more seconds of frames would expose a second end report.
  app.RunFrames(60);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(eng::FindObjectOfType<IntroVideoPlayer>(), nullptr);
  EXPECT_TRUE(SceneShows());
  EXPECT_EQ(app.log().Errors(), 0) << app.log().Dump();
}

TEST_F(IntroVideoTest, AnIntroThatCannotBeLoadedStillEndsSoTheAppLeavesTheEntryScene) {
  testing_support::TempDir empty;
  std::filesystem::path baked = eng::Resources::assetRoot();
  // Dropping what is already loaded forces a real load, which then fails in the empty directory.
  eng::Resources::Clear();
  eng::Resources::set_assetRoot(empty.path());
  int finished = 0;
  NativeManager::NativeEvent()->AddIntroVideoListener([&] { ++finished; });
  NativeManager::NativeBridge()->ShowIntroVideo();
  app.RunFrames(2);
  // The asset root is shared static state, so it is put back before the checks and before empty
  // deletes its directory.
  eng::Resources::set_assetRoot(baked);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "intro: cannot load Clips/Intro/intro"), 1);
}

}  // namespace
