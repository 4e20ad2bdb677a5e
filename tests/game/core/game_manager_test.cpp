/*
 * Exercises GameManager's two jobs: choosing and storing the language, and pausing and resuming
 * the game. What it works on is shared by the whole process (GameManager::Language, the
 * preferences, the device facts, the time scale), so the tests set that state directly, call the
 * static functions and read it back. Language notifications are collected by the fixture, while
 * the pause tests subscribe handlers of their own. The sound tests start clips through
 * SoundManager, advance with Frames and then compare the sources, the output peak and the text a
 * listener recorded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../audio/sound_test_fixture.h"
#include "eng/core/device.h"
#include "eng/core/time.h"
#include "eng/prefs/prefs.h"
#include "eng/task/task.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/player_prefs_keys.h"

using namespace nautilo;
using namespace sound_test;

namespace {

class GameManagerTest : public SoundTest {
protected:
  std::vector<ELanguage> changes;
  GameManagerTest() {
    // Subscribed before the test body runs, so the list holds the notifications in the order they
    // came. The handler captures the fixture itself and is valid only while the fixture lives.
    GameManager::onLanguageChanged->Add([this](ELanguage l) { changes.push_back(l); });
  }
};

TEST_F(GameManagerTest, LanguageIsChosenOnceAndThenKept) {
  struct Case {
    const char* name;
    const char* deviceLanguage;
    // Empty means that no preference is stored at all, which is a different start from a stored
    // number that makes no sense.
    std::optional<int> stored;
    ELanguage expected;
  };
  // A stored 0 is Korean and a stored 1 is English. The values 7 and -1 match neither, so they
  // count as no choice: "ko" with 7 gives Korean again, "de" with -1 falls back to English.
  const Case cases[] = {
      {"first run, Korean device", "ko", std::nullopt, ELanguage::Korean},
      {"first run, Korean device with region", "ko-KR", std::nullopt, ELanguage::Korean},
      {"first run, English device", "en-US", std::nullopt, ELanguage::English},
      {"first run, any other device", "ja", std::nullopt, ELanguage::English},
      {"stored Korean wins over an English device", "en", 0, ELanguage::Korean},
      {"stored English wins over a Korean device", "ko", 1, ELanguage::English},
      {"stored value out of range: chosen again (Korean device)", "ko", 7, ELanguage::Korean},
      {"stored value out of range: chosen again (other device)", "de", -1, ELanguage::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share preferences, event list and language, so each has to begin from the same
    // state; otherwise the value stored by one case would decide the next.
    eng::Preferences::Current().DeleteAll();
    changes.clear();
    GameManager::Language = ELanguage::Korean;
    eng::DeviceFacts::Current().systemLanguage = c.deviceLanguage;
    if (c.stored) eng::Preferences::Current().SetInt(PlayerPrefsKeys::languagePrefs, *c.stored);

    GameManager::LoadPreviousLanguage();

    EXPECT_EQ(GameManager::Language, c.expected);
    ASSERT_TRUE(eng::Preferences::Current().HasKey("language_prefs"));
    // The fallback -99 equals no language, so a missing entry cannot pass as a stored one.
    EXPECT_EQ(eng::Preferences::Current().GetInt("language_prefs", -99), static_cast<int>(c.expected));
    // Exactly one notification per load, even when nothing changes: the Korean cases start from
    // Korean and still expect one entry.
    EXPECT_EQ(changes, std::vector<ELanguage>{c.expected});
  }
}

// A string under a key that is read as a number counts as no choice: the device language decides,
// the entry is overwritten with 1, and a single warning names the key.
TEST_F(GameManagerTest, StoredValueOfAnotherTypeIsChosenAgainWithAWarning) {
  eng::Preferences::Current().SetString(PlayerPrefsKeys::languagePrefs, "english");
  eng::DeviceFacts::Current().systemLanguage = "en";
  GameManager::LoadPreviousLanguage();
  EXPECT_EQ(GameManager::Language, ELanguage::English);
  EXPECT_EQ(eng::Preferences::Current().GetInt("language_prefs", -99), 1);
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "language_prefs"), 1) << logs.Dump();
}

TEST_F(GameManagerTest, LanguageChangedInSettingsSurvivesTheNextStart) {
  eng::DeviceFacts::Current().systemLanguage = "ko";
  GameManager::LoadPreviousLanguage();           // first run: Korean
  GameManager::SetLanguage(ELanguage::English);  // the settings panel
  GameManager::Language = ELanguage::Korean;     // next run starts from the default
  GameManager::LoadPreviousLanguage();
  EXPECT_EQ(GameManager::Language, ELanguage::English);
  // Three entries from four steps: first load, SetLanguage, second load. The direct write to
  // Language in between adds none.
  EXPECT_EQ(changes, (std::vector<ELanguage>{ELanguage::Korean, ELanguage::English, ELanguage::English}));
}

// The other tests depend on this: they assign Language to fake a fresh start, which works only if
// the assignment leaves the preferences and the event list alone.
TEST_F(GameManagerTest, WritingLanguageDirectlyNeitherStoresNorNotifies) {
  GameManager::Language = ELanguage::English;
  EXPECT_FALSE(eng::Preferences::Current().HasKey("language_prefs"));
  EXPECT_TRUE(changes.empty());
}

// Listens to the pause events as a component (bound to its lifetime).
class PauseListener : public eng::Component {
public:
  std::vector<std::string> seen;
  void Paused() {
    // What the rhythm game relies on: by the time it hears of the pause,
    // time and every sound already stand still.
    auto* sound = SoundManager::Instance();
    // The music source is asked on its own besides those in AudioList. One source still playing is
    // enough to turn the text into "playing".
    bool anyPlaying = sound->BgmAud()->IsPlaying();
    for (const auto& s : sound->AudioList()) anyPlaying = anyPlaying || s->IsPlaying();
    // std::to_string writes six decimals, so a scale of 0 appears as "scale=0.000000", exactly as
    // the test expects it.
    seen.push_back(std::string("paused scale=") + std::to_string(eng::Time::timeScale()) +
                   (anyPlaying ? " playing" : " silent") + (GameManager::IsPause ? " isPause" : ""));
  }
  void Resumed() {
    seen.push_back(std::string("resumed scale=") + std::to_string(eng::Time::timeScale()) +
                   (SoundManager::Instance()->BgmAud()->IsPlaying() ? " playing" : " silent") +
                   (GameManager::IsPause ? " isPause" : ""));
  }

protected:
  void Awake() override {
    GameManager::onPaused->Add(this, &PauseListener::Paused);
    GameManager::onResumed->Add(this, &PauseListener::Resumed);
  }
};

TEST_F(GameManagerTest, PauseStopsTimeAndEverySoundAndResumeRestoresThem) {
  SoundManager* sound = Sound();
  // The clips have to outlast the 34 frames run here (3 + 30 + 1), or a source could end by itself
  // and look paused or fail to resume.
  sound->PlayBGM(ToneFrames("music", 300));
  const int effect = sound->PlaySound(ToneFrames("effect", 300), 1, true, 0, "");
  const int narration = sound->PlaySound(ToneFrames("narration", 300), 1, false, 0, "narr");
  auto* listener = eng::GameObject::Create("Rhythm")->AddComponent<PauseListener>();
  Frames(3);
  const float effectTime = FindSource(effect)->Time();

  GameManager::Pause();
  EXPECT_TRUE(GameManager::IsPause);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
  for (int index : {effect, narration}) {
    EXPECT_TRUE(FindSource(index)->IsPause());
    EXPECT_FALSE(FindSource(index)->IsPlaying());
  }
  EXPECT_TRUE(sound->BgmAud()->IsPause());
  EXPECT_FALSE(sound->BgmAud()->IsPlaying());
  // A source that merely went silent would also give a peak of 0, but its position would have
  // moved on during these frames. Hence both are checked.
  Frames(30);
  EXPECT_EQ(Peak(), 0.0f);
  EXPECT_FLOAT_EQ(FindSource(effect)->Time(), effectTime) << "paused, not running on silently";

  GameManager::Resume();
  EXPECT_FALSE(GameManager::IsPause);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_EQ(PlayingIndices(), (std::vector<int>{effect, narration}));
  EXPECT_TRUE(sound->BgmAud()->IsPlaying());
  Frames(1);
  EXPECT_GT(Peak(), 0.0f);

  // Comparing the whole list also shows that each event fired once, and that time, sound and flag
  // had already changed when the handlers ran.
  EXPECT_EQ(listener->seen,
            (std::vector<std::string>{"paused scale=0.000000 silent isPause", "resumed scale=1.000000 playing"}));
}

// Pauses do not nest. Each Pause call notifies, so two calls count 2, but one Resume clears the
// flag, restores scale 1 and notifies once.
TEST_F(GameManagerTest, OneResumeEndsAnyNumberOfPauses) {
  int paused = 0, resumed = 0;
  GameManager::onPaused->Add([&] { ++paused; });
  GameManager::onResumed->Add([&] { ++resumed; });
  const int effect = Sound()->PlaySound(ToneFrames("effect", 300), 1, false, 0, "");
  GameManager::Pause();
  GameManager::Pause();
  GameManager::Resume();
  EXPECT_FALSE(GameManager::IsPause);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(FindSource(effect)->IsPlaying());
  EXPECT_EQ(paused, 2);
  EXPECT_EQ(resumed, 1);
}

TEST_F(GameManagerTest, PauseFreezesWaitsOnGameTime) {
  struct Waiter : eng::Component {
    bool done = false;
    eng::Task CWait() {
      co_await eng::WaitSeconds{0.2f};
      done = true;
    }
  };
  auto* waiter = eng::GameObject::Create("Waiter")->AddComponent<Waiter>();
  waiter->StartTask(waiter->CWait());
  GameManager::Pause();
  // These 30 frames must add nothing to the 0.2 s wait, while 8 frames after Resume are enough to
  // finish it.
  Frames(30);
  EXPECT_FALSE(waiter->done);
  GameManager::Resume();
  Frames(8);
  EXPECT_TRUE(waiter->done);
}

TEST_F(GameManagerTest, ReachingTheManagerCreatesItsPersistentObject) {
  // Has to be asked before Instance(), because that call creates the object.
  EXPECT_FALSE(GameManager::IsInstanceExist());
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject().name(), "GameManager");
  EXPECT_TRUE(manager->gameObject().scene()->isPersistent());
}

}  // namespace
