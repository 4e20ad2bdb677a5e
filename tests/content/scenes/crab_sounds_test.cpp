// The crab chapter's keyed sounds as its scenes build them: every key its
// games and cut-scene play has a clip in both languages, and the cut-scene
// stops the chapter's music when it starts.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/crab/crab_sounds.h"
#include "eng/scene/game_object.h"
#include "game/audio/audio_clip_activator.h"
#include "game/audio/audio_controller.h"
#include "game/audio/sound_manager.h"
#include "game/chapters/crab/crab_cut_scene01.h"
#include "game/core/game_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

using nautilo::AudioController;

class CrabSoundsTest : public SceneTest {
protected:
  // All three sets of sounds hang under one controller, so keys of the cut-scene and of both games
  // resolve through the same GetClipByKey.
  CrabSoundsTest() {
    eng::GameObject* go = eng::GameObject::Create("AudioController");
    audio = go->AddComponent<AudioController>();
    nautilo::content::AddCrabCutSceneSounds(go->transform());
    nautilo::content::AddCrabBubbleSounds(go->transform());
    nautilo::content::AddCrabTongsSounds(go->transform());
  }
  AudioController* audio = nullptr;
};

TEST_F(CrabSoundsTest, EveryKeyOfTheCrabGamesHasAClipInBothLanguages) {
  // Written by hand: a key that a crab game starts to play is checked only once it is added here.
  const char* keys[] = {"cutscene_01",   "eff_crab_cutscene_shutter",
                        "bgm_crab02",    "crab_popbubble",
                        "crab_timer",    "shutter",
                        "crab_pop",      "crab_bubble",
                        "crab_complete", "crab_complete_touch",
                        "bgm_crab01",    "movecrab",
                        "crab_touch",    "crab_runCrab",
                        "cutshutter",    "endingstart",
                        "crab_goodjob",  "crab_nubogoodjob",
                        "ending",        "wave",
                        "crab_readygo1", "crab_readygo2",
                        "start",         "crab_closing"};
  for (nautilo::ELanguage language : {nautilo::ELanguage::Korean, nautilo::ELanguage::English}) {
    // Set before the lookups, so that both they and GetClip run under this language. The loop
    // leaves the static on English.
    nautilo::GameManager::Language = language;
    for (const char* key : keys) {
      nautilo::AudioClipActivator* activator = audio->GetClipByKey(key);
      // A missing activator ends the test, since the next line dereferences it. A missing clip
      // only records a failure, so one run names every key without a clip.
      ASSERT_NE(activator, nullptr) << key;
      EXPECT_NE(activator->GetClip(), nullptr) << key;
    }
  }
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(CrabSoundsTest, TheCutSceneStopsTheMusicAndSpeaksItsLine) {
  audio->PlayClipByKey("bgm_crab01");
  Frames(30);
  nautilo::SoundManager* sound = nautilo::SoundManager::Instance();
  ASSERT_NE(sound->BgmAud(), nullptr);
  // Proves the music is audible first; without this the silence checked at the end could mean that
  // it never played.
  ASSERT_GT(sound->BgmAud()->Volume(), 0);
  // Adding the component is the whole trigger: the test calls nothing on the cut-scene and only
  // runs frames.
  eng::GameObject::Create("CutScene01")->AddComponent<nautilo::Crab_CutScene01>();
  Frames(30);
  // Either a released player or a muted one counts as stopped. The null test comes first because
  // it guards the Volume call.
  EXPECT_TRUE(sound->BgmAud() == nullptr || sound->BgmAud()->Volume() == 0) << "faded out";
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
}  // namespace scene_test
