/*
 * Checks how the clip pickers choose a sound: by the current language, by an even random draw, and
 * with nothing to choose from. The first three tests call GetAudioClip directly on pickers placed
 * on their own objects. The last one goes through AudioController, where a key leads to an
 * activator whose object also carries the picker. Language is shared state on GameManager, so the
 * table cases set it before they draw.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "eng/core/random.h"
#include "game/audio/audio_clip_activator.h"
#include "game/audio/audio_controller.h"
#include "game/audio/pick_audio_clip_random.h"
#include "game/audio/pick_audio_clip_random_by_language.h"
#include "sound_test_fixture.h"

using namespace nautilo;
using namespace sound_test;

namespace {

// Names are the prefix plus an index from 0: Clips("ko", 2) gives ko0 and ko1, and n = 0 gives an
// empty list.
std::vector<AudioClipPtr> Clips(const std::string& prefix, int n) {
  std::vector<AudioClipPtr> out;
  for (int i = 0; i < n; ++i) out.push_back(ToneFrames(prefix + std::to_string(i), 1));
  return out;
}

class PickerTest : public SoundTest {
protected:
  // A fixed seed makes the draws repeat from run to run, so the count bounds do not fail now and
  // then by chance.
  PickerTest() { eng::Random::Current().Seed(1234); }
};

TEST_F(PickerTest, LanguagePickerChoosesAmongTheCurrentLanguagesClips) {
  struct Case {
    const char* name;
    ELanguage language;
    int korean;
    int english;
    const char* expectedPrefix;
  };
  const Case cases[] = {
      {"Korean", ELanguage::Korean, 2, 2, "ko"},
      {"English", ELanguage::English, 2, 2, "en"},
      {"English without English clips falls back to Korean", ELanguage::English, 3, 0, "ko"},
      {"Korean ignores English clips", ELanguage::Korean, 1, 3, "ko"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* picker = eng::GameObject::Create("narr")->AddComponent<PickAudioClipRandomByLanguage>();
    picker->korClips = Clips("ko", c.korean);
    picker->engClips = Clips("en", c.english);
    GameManager::Language = c.language;
    for (int i = 0; i < 20; ++i) {
      AudioClipPtr clip = picker->GetAudioClip();
      ASSERT_NE(clip, nullptr);
      // rfind with position 0 can match only at the start of the name, so this is a prefix test.
      EXPECT_EQ(clip->name().rfind(c.expectedPrefix, 0), 0u) << clip->name();
    }
  }
}

TEST_F(PickerTest, RandomPickerUsesEveryClipAboutEqually) {
  auto* picker = eng::GameObject::Create("eff_pop")->AddComponent<PickAudioClipRandom>();
  picker->clips = Clips("pop", 3);
  std::map<std::string, int> counts;
  constexpr int kDraws = 600;
  for (int i = 0; i < kDraws; ++i) ++counts[picker->GetAudioClip()->name()];
  // A clip that was never drawn has no entry in the map, so the loop below would miss it; the size
  // check catches that.
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [name, n] : counts) {
    // 600 draws over 3 clips average 200 each, so a count must lie from 141 to 259.
    EXPECT_GT(n, kDraws / 3 - 60) << name;
    EXPECT_LT(n, kDraws / 3 + 60) << name;
  }
}

TEST_F(PickerTest, EmptyListIsATypedErrorNamingThePickersObject) {
  auto* random = eng::GameObject::Create("eff_empty")->AddComponent<PickAudioClipRandom>();
  auto* byLanguage = eng::GameObject::Create("narr_empty")->AddComponent<PickAudioClipRandomByLanguage>();
  struct Case {
    const char* name;
    AudioClipPicker* picker;
    ELanguage language;
    const char* object;
  };
  const Case cases[] = {
      {"random", random, ELanguage::Korean, "eff_empty"},
      {"language, Korean", byLanguage, ELanguage::Korean, "narr_empty"},
      {"language, English with nothing to fall back to", byLanguage, ELanguage::English, "narr_empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager::Language = c.language;
    try {
      c.picker->GetAudioClip();
      ADD_FAILURE() << "expected EmptyClipListError";
    } catch (const EmptyClipListError& e) {
      // The quotes are part of the search, so a longer object name that merely contains this one
      // does not match.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.object + "\""), std::string::npos) << e.what();
    }
  }
}

TEST_F(PickerTest, EmptyPickerBehindAKeyFailsThatPlayOnly) {
  auto* root = eng::GameObject::Create("AudioController");
  auto* controller = root->AddComponent<AudioController>();
  eng::GameObject* narr = eng::GameObject::Create("narr_title", &root->transform());
  auto* activator = narr->AddComponent<AudioClipActivator>();
  activator->activatorKey = "narr_title";
  narr->AddComponent<PickAudioClipRandomByLanguage>();
  EXPECT_THROW(controller->PlayClipByKey("narr_title"), EmptyClipListError);
  EXPECT_TRUE(PlayingIndices().empty());
  // The pick fails before an index is recorded, so a later stop has nothing stale to look for.
  EXPECT_TRUE(activator->soundIndexes.empty());

  // A music key whose pick fails leaves the current music key as it was.
  eng::GameObject* music = eng::GameObject::Create("bgm_game", &root->transform());
  auto* musicActivator = music->AddComponent<AudioClipActivator>();
  musicActivator->activatorKey = "bgm_game";
  musicActivator->clipData.type = EAudioClipType::Music;
  music->AddComponent<PickAudioClipRandom>();
  // CurrentBGMKey reads back what is set here, so the test needs no real music playing.
  Sound()->bgmKey = "bgm_main";
  EXPECT_THROW(controller->PlayClipByKey("bgm_game"), EmptyClipListError);
  EXPECT_EQ(controller->CurrentBGMKey(), "bgm_main");
}

}  // namespace
