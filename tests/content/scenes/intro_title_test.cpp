// The entry scene and the title: the intro, the policy on the first run
// only, the title's start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/prefs/prefs.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "game/audio/audio_controller.h"
#include "game/core/intro_video.h"
#include "game/core/nautilo_intro.h"
#include "game/core/player_prefs_keys.h"
#include "game/native/native_message_queue.h"
#include "game/server/server_manager_v2.h"
#include "scene_fixture.h"

namespace {

using nautilo::IntroVideo;
using nautilo::Nautilo_Intro;

class IntroTest : public scene_test::SceneTest {};

// The intro clip runs a few seconds, then 1 s of wait and 1 s of fade.
constexpr int kIntroFrames = 30 * 12;

TEST_F(IntroTest, FirstRunGoesToThePolicyAndLaterRunsStraightToTheTitle) {
  struct Case {
    int privacyPolicy;  // -1: never stored
    const char* next;
  };
  for (const Case c : {Case{-1, "Policy"}, Case{1, "Title"}}) {
    SCOPED_TRACE(c.next);
    if (c.privacyPolicy >= 0) eng::Preferences::Current().SetInt(nautilo::VelmoPlayerPrefsKeys::privacyPolicy, 1);
    EXPECT_EQ(IntroVideo::NextSceneName(), c.next);
  }
  eng::Preferences::Current().DeleteKey(nautilo::VelmoPlayerPrefsKeys::privacyPolicy);
  eng::SceneManager::LoadScene("Intro");
  ASSERT_TRUE(RunUntilScene("Intro", 5));
  Frames(3);
  EXPECT_TRUE(eng::SceneManager::isLoading()) << "the next scene loads behind the video, held back";
  EXPECT_EQ(eng::SceneManager::currentLoad()->progress(), 0.9f);
  ASSERT_TRUE(RunUntilScene("Policy", kIntroFrames)) << logs().Dump();
}

TEST_F(IntroTest, TwoEndNoticesRunTheNextSceneOnce) {
  eng::Preferences::Current().SetInt(nautilo::VelmoPlayerPrefsKeys::privacyPolicy, 1);
  eng::SceneManager::LoadScene("Intro");
  ASSERT_TRUE(RunUntilScene("Intro", 5));
  Frames(2);
  auto* intro = eng::FindObjectOfType<IntroVideo>();
  ASSERT_NE(intro, nullptr);
  // The native end notice and an in-app player's, in the same frame.
  Velmo::Module::Native::NativeMessageQueue::Send("AndroidManager", "OnIntroVideoFinished", "");
  intro->NextScene();
  int titleLoads = 0;
  auto sub = eng::SceneManager::sceneLoaded.Add([&](const std::string& name) { titleLoads += name == "Title"; });
  ASSERT_TRUE(RunUntilScene("Title", 30 * 3)) << logs().Dump();
  Frames(30 * 8);  // the stand-in video ends too: a third notice
  EXPECT_EQ(titleLoads, 1);
  EXPECT_FALSE(logs().Contains("refused")) << logs().Dump();
  eng::SceneManager::sceneLoaded.Remove(sub);
}

class TitleTest : public scene_test::SceneTest {
protected:
  Nautilo_Intro* OpenTitle() {
    eng::SceneManager::LoadScene("Title");
    EXPECT_TRUE(RunUntilScene("Title", 5));
    Frames(2);
    return eng::FindObjectOfType<Nautilo_Intro>();
  }
};

TEST_F(TitleTest, StartsTheMusicSpeaksTheTitleAndPopsTheArtIn) {
  Nautilo_Intro* title = OpenTitle();
  ASSERT_NE(title, nullptr);
  auto* audio = nautilo::AudioController::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->CurrentBGMKey(), "bgm_main");
  const std::vector<std::string> spoken = TrackClips("narration");
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_NE(spoken[0].find("narr_title"), std::string::npos) << spoken[0];
  Frames(40);
  EXPECT_NEAR(title->appTitle->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_TRUE(title->playBtn->enabled());
}

TEST_F(TitleTest, ButtonsWaitForTheServersPopupsAndAFailedStartUpGivesThemBack) {
  using Velmo::Module::Server::ServerManagerV2;
  // The start-up request hangs: the server is silent.
  const std::string init = ServerManagerV2::SERVER() + ServerManagerV2::OTHER_V2_URL;
  http().Hold(init);
  Nautilo_Intro* title = OpenTitle();
  ASSERT_NE(title, nullptr);
  Frames(30);
  for (eng::Button* b : {title->playBtn.get(), title->settingBtn.get(), title->youtubeButton.get()})
    EXPECT_FALSE(b->enabled()) << b->gameObject().name();
  // The engine's time-out ends it (connect 5 s, 10 s in all): the sequence
  // ends at once and the title can be played.
  http().Respond(init, eng::net::FakeReply::Failure(eng::net::ErrorKind::Timeout, "timed out"));
  http().Release(init);
  Frames(3);
  for (eng::Button* b : {title->playBtn.get(), title->settingBtn.get(), title->youtubeButton.get()})
    EXPECT_TRUE(b->enabled()) << b->gameObject().name();
  EXPECT_TRUE(ServerManagerV2::Instance()->isPopupOnece);
}

}  // namespace
