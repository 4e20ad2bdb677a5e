/*
 * Checks the keyed sounds of a scene: AudioController finds an AudioClipActivator by key and hands
 * its clip and settings to the sound manager. Tests build a controller first, add one child object
 * per key, play, append or stop by key, and then look at the manager's sources and tracks. The
 * controller belongs to its scene, while the playing sounds and the current music key belong to
 * the manager and outlive it. Tests that loop over cases therefore clear both between rounds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/core/error.h"
#include "eng/scene/world.h"
#include "game/audio/audio_clip_activator.h"
#include "game/audio/audio_controller.h"
#include "game/audio/pick_audio_clip_random.h"
#include "sound_test_fixture.h"

using namespace nautilo;
using namespace sound_test;

namespace {

// Runs a call in its Update, as game code does (so the engine contains what it throws).
class CallsInUpdate : public eng::Component {
public:
  // May be left empty; Update then only counts.
  std::function<void()> call;
  int updates = 0;

protected:
  void Update() override {
    // Counted before the call, so an update whose call throws is still counted.
    ++updates;
    if (call) call();
  }
};

class AudioControllerTest : public SoundTest {
protected:
  // The parent for objects made by AddKey. MakeController overwrites it, so it refers to the
  // latest controller only, and it must be set before AddKey dereferences it.
  eng::GameObject* controllerObject = nullptr;

  // A scene's keyed sounds, built the way scene builders do: the controller
  // first, then one child per key.
  AudioController* MakeController() {
    controllerObject = eng::GameObject::Create("AudioController");
    return controllerObject->AddComponent<AudioController>();
  }
  AudioClipActivator* AddKey(const std::string& key, AudioClipPtr clip, AudioClipPlayData data = {}) {
    // The component is added before its key, clip and data are assigned, so those values cannot be
    // known to the controller at the moment of adding.
    auto* activator = eng::GameObject::Create(key, &controllerObject->transform())->AddComponent<AudioClipActivator>();
    activator->activatorKey = key;
    activator->clip = std::move(clip);
    activator->clipData = std::move(data);
    return activator;
  }
  // An empty track name makes a free sound when played by key; a named track holds one played
  // sound at a time.
  AudioClipPlayData Effect(std::string track = "", bool loop = false, bool dontPlaySameTrack = false,
                           float volume = 1.0f) {
    AudioClipPlayData d;
    d.type = EAudioClipType::Sound;
    d.trackName = std::move(track);
    d.loop = loop;
    d.dontPlaySameTrack = dontPlaySameTrack;
    d.volume = volume;
    return d;
  }
  AudioClipPlayData Music() {
    AudioClipPlayData d;
    d.type = EAudioClipType::Music;
    return d;
  }
};

TEST_F(AudioControllerTest, SceneWithoutControllerHasNone) {
  EXPECT_EQ(Singleton<AudioController>::Instance(), nullptr);
  EXPECT_FALSE(Singleton<AudioController>::IsInstanceExist());
  // Checked after the two reads above, because it is those reads that must not create an object.
  EXPECT_EQ(eng::World::Current().Find("AudioController"), nullptr) << "reading Instance creates nothing";

  MakeController();
  EXPECT_NE(AudioController::Instance(), nullptr);
  eng::World& world = engine.world();
  // The controller was created in the active scene, so unloading that scene removes it, and
  // Instance is null again without a frame being run.
  world.UnloadScene(world.activeScene());
  EXPECT_EQ(AudioController::Instance(), nullptr) << "the controller dies with its scene";
}

TEST_F(AudioControllerTest, CollectsActivatorsBuiltBeforeAndAfterItself) {
  // Built inactive and switched on: the controller collects its subtree.
  eng::GameObject* root = eng::GameObject::Create("AudioController");
  // Switched off before anything is added, so the controller first becomes active with its
  // children already in place.
  root->SetActive(false);
  auto* early = eng::GameObject::Create("early", &root->transform())->AddComponent<AudioClipActivator>();
  early->activatorKey = "early";
  eng::GameObject* hidden = eng::GameObject::Create("hidden", &root->transform());
  hidden->SetActive(false);
  hidden->AddComponent<AudioClipActivator>()->activatorKey = "hidden";
  auto* controller = root->AddComponent<AudioController>();
  root->SetActive(true);
  // Added below the live controller afterwards.
  controllerObject = root;
  AudioClipActivator* late = AddKey("late", ToneFrames("late", 10));
  AudioClipActivator* duplicate = AddKey("early", ToneFrames("dup", 10));

  // The three are early, late and the duplicate: a repeated key is still collected and only loses
  // the lookup. The hidden activator is not counted.
  ASSERT_EQ(controller->AudioClips().size(), 3u);
  EXPECT_EQ(controller->GetClipByKey("early"), early) << "the first of equal keys wins";
  EXPECT_EQ(controller->GetClipByKey("late"), late);
  EXPECT_EQ(controller->GetClipByKey("hidden"), nullptr) << "objects inactive at creation are not collected";
  EXPECT_EQ(controller->GetClipByKey("nothing"), nullptr);
  (void)duplicate;
}

TEST_F(AudioControllerTest, PlayClipByKeyPlaysEffectsWithTheirSettings) {
  AudioController* controller = MakeController();
  AddKey("eff_main", ToneFrames("click", 30), Effect("", true, false, 0.5f));
  controller->PlayClipByKey("eff_main");
  ASSERT_EQ(PlayingIndices().size(), 1u);
  CustomAudioSource* source = FindSource(PlayingIndices()[0]);
  EXPECT_EQ(source->Clip()->name(), "click");
  EXPECT_TRUE(source->Loop());
  // The clip's own 0.5 is multiplied by the manager's effects volume of 0.7, giving 0.35.
  EXPECT_FLOAT_EQ(source->Aud()->volume(), 0.5f * 0.7f);
  EXPECT_TRUE(Sound()->bgmKey.empty()) << "effects do not touch the music key";
}

TEST_F(AudioControllerTest, MusicKeyBecomesTheCurrentKeyAndCrossFades) {
  AudioController* controller = MakeController();
  AddKey("bgm_main", ToneFrames("main", 300), Music());
  AddKey("bgm_game", ToneFrames("game", 300), Music());
  controller->PlayClipByKey("bgm_main");
  EXPECT_EQ(controller->CurrentBGMKey(), "bgm_main");
  EXPECT_EQ(Sound()->BgmAud()->Clip()->name(), "main");

  controller->PlayClipByKey("bgm_game");
  EXPECT_EQ(controller->CurrentBGMKey(), "bgm_game");
  // Three frames fall well inside the half-second fade-out, which takes 15 frames at 30 per
  // second. The key has already changed while the old clip is still heard.
  Frames(3);
  EXPECT_EQ(Sound()->BgmAud()->Clip()->name(), "main") << "the old music fades out first";
  EXPECT_LT(Sound()->BgmAud()->Volume(), 0.7f);
  // 33 frames after the call both halves of the cross-fade are over, about 15 frames each.
  Frames(30);
  EXPECT_EQ(Sound()->BgmAud()->Clip()->name(), "game");

  controller->StopBGM();
  EXPECT_EQ(controller->CurrentBGMKey(), "bgm_game") << "stopping keeps the key";
  Frames(20);
  EXPECT_FLOAT_EQ(Sound()->BgmAud()->Volume(), 0.0f);
}

TEST_F(AudioControllerTest, MusicStartedInOneSceneKeepsPlayingInTheNext) {
  AudioController* controller = MakeController();
  AddKey("bgm_main", ToneFrames("main", 300), Music());
  controller->PlayClipByKey("bgm_main");
  Frames(2);
  eng::World& world = engine.world();
  // Takes the controller and its activators away. The music source and the key sit on the
  // persistent manager, so neither is touched.
  world.UnloadScene(world.activeScene());
  Frames(2);
  EXPECT_TRUE(Sound()->BgmAud()->IsPlaying());
  EXPECT_EQ(Sound()->bgmKey, "bgm_main");
}

TEST_F(AudioControllerTest, MissingKeyThrowsATypedErrorNamingTheKey) {
  AudioController* controller = MakeController();
  AddKey("eff_main", ToneFrames("click", 30));
  // The calls are stored as functions and run inside the try block below, so that one loop can
  // check the same error for three entry points.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"play", [&] { controller->PlayClipByKey("narr_missing"); }},
      {"append", [&] { controller->AppendClipByKey("narr_missing"); }},
      {"stop", [&] { controller->StopClipByKey("narr_missing"); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    try {
      call();
      ADD_FAILURE() << "expected MissingKeyError";
    } catch (const eng::MissingKeyError& e) {
      EXPECT_EQ(e.key(), "narr_missing");
      EXPECT_NE(std::string(e.what()).find("\"narr_missing\""), std::string::npos) << e.what();
    }
  }
  // None of the failed calls may leave a sound behind.
  EXPECT_TRUE(PlayingIndices().empty());
}

TEST_F(AudioControllerTest, MissingKeyInAHandlerIsContainedAndTheGameGoesOn) {
  AudioController* controller = MakeController();
  AddKey("eff_main", ToneFrames("click", 90));
  auto* caller = eng::GameObject::Create("Crab_Bubble")->AddComponent<CallsInUpdate>();
  bool once = false;
  caller->call = [&] {
    if (once) return;
    // Set before the throwing call. Set after it, the line would be skipped by the exception, and
    // three updates would log three errors instead of one.
    once = true;
    controller->PlayClipByKey("narr_missing");
  };
  Frames(3);
  // The caller keeps getting updates after its exception: one that throws and two that return
  // early.
  EXPECT_EQ(caller->updates, 3);
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "narr_missing"), 1) << logs.Dump();
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "Crab_Bubble"), 1) << logs.Dump();
  controller->PlayClipByKey("eff_main");
  EXPECT_EQ(PlayingIndices().size(), 1u) << "the controller still works";
}

TEST_F(AudioControllerTest, DontPlaySameTrackWaitsWhileTheTrackSounds) {
  struct Case {
    const char* name;
    bool dontPlaySameTrack;
    int sourcesAfterSecondPlay;
    bool firstStillPlaying;
  };
  const Case cases[] = {
      {"dontPlaySameTrack", true, 1, true},
      {"replace", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round builds a new controller and key, since the setting under test is stored in the
    // activator's data.
    AudioController* controller = MakeController();
    AddKey("narr", ToneFrames("narr", 6), Effect("voice", false, c.dontPlaySameTrack));
    controller->PlayClipByKey("narr");
    const int first = PlayingIndices().at(0);
    // Two of the clip's six frames have passed, so the track is still sounding when the key is
    // played again.
    Frames(2);
    controller->PlayClipByKey("narr");
    // The count is 1 either way: the second play is either ignored or takes the first one's place.
    // Only the next check tells the two apart.
    EXPECT_EQ(Sound()->GetTrackByNameOrNull("voice")->AudioCount(), c.sourcesAfterSecondPlay);
    // A replaced source may still exist until the next frame, so it counts as playing only if it
    // is found and also sounds.
    EXPECT_EQ(FindSource(first) != nullptr && FindSource(first)->IsPlaying(), c.firstStillPlaying);
    EXPECT_EQ(PlayingIndices().size(), 1u);

    // Once the track is over (dropped the frame after), the key plays again.
    Frames(10);
    EXPECT_EQ(Sound()->GetTrackByNameOrNull("voice"), nullptr);
    controller->PlayClipByKey("narr");
    EXPECT_EQ(PlayingIndices().size(), 1u);

    // Sounds hang on the manager, so destroying the controller would not end them. The frames let
    // the emptied track go and the old controller disappear before the next round.
    Sound()->StopAllSounds();
    eng::Destroy(controllerObject);
    Frames(2);
  }
}

TEST_F(AudioControllerTest, StopClipEndsEveryLoopingPlayOfTheKeyButNotItsTrackSounds) {
  // Three short loops share one key. The other two sounds last 90 frames or loop, so neither can
  // end by itself during the test.
  AudioController* controller = MakeController();
  AudioClipActivator* loop = AddKey("eff_loop", ToneFrames("loop", 3), Effect("", true));
  AddKey("narr_queue", ToneFrames("narr", 90), Effect("voice"));
  AudioClipActivator* other = AddKey("eff_other", ToneFrames("other", 90), Effect("", true));
  controller->PlayClipByKey("eff_loop");
  controller->PlayClipByKey("eff_loop");
  controller->PlayClipByKey("eff_loop");
  controller->PlayClipByKey("eff_other");
  controller->PlayClipByKey("narr_queue");
  EXPECT_TRUE(loop->looping);
  // Each play of the key adds its own index, and a stop by key works through that list.
  EXPECT_EQ(loop->soundIndexes.size(), 3u);
  Frames(10);
  // After 10 frames the 3-frame clips would be long over if they did not loop. Three loops,
  // eff_other and narr_queue make five.
  EXPECT_EQ(PlayingIndices().size(), 5u);

  controller->StopClipByKey("eff_loop");
  EXPECT_FALSE(loop->looping);
  EXPECT_TRUE(loop->soundIndexes.empty());
  // Stopping ends the sounds by index; the frame lets the manager drop their sources before the
  // rest are counted.
  Frames(1);
  const std::vector<int> left = PlayingIndices();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(FindSource(left[0])->Clip()->name(), "other");
  EXPECT_EQ(FindSource(left[1])->Clip()->name(), "narr");
  EXPECT_TRUE(other->looping);

  // A track sound is not found by index: it keeps playing.
  controller->StopClipByKey("narr_queue");
  Frames(1);
  EXPECT_EQ(PlayingIndices().size(), 2u);
}

TEST_F(AudioControllerTest, AppendClipByKeyQueuesOnTheTrack) {
  AudioController* controller = MakeController();
  AddKey("narr_a", ToneFrames("a", 3), Effect("voice"));
  AddKey("narr_b", ToneFrames("b", 3), Effect("voice"));
  controller->AppendClipByKey("narr_a");
  controller->AppendClipByKey("narr_b");
  EXPECT_EQ(Sound()->GetTrackByNameOrNull("voice")->AudioCount(), 2);
  EXPECT_EQ(controller->GetClipByKey("narr_a")->soundIndexes.size(), 0u) << "appends are not recorded";
  // The first clip lasts three frames and hands over to the second in the frame in which it ends.
  Frames(3);
  ASSERT_EQ(PlayingIndices().size(), 1u);
  EXPECT_EQ(FindSource(PlayingIndices()[0])->Clip()->name(), "b");
}

TEST_F(AudioControllerTest, PauseAndResumeGoThroughTheSoundManager) {
  AudioController* controller = MakeController();
  AddKey("bgm_main", ToneFrames("main", 300), Music());
  AddKey("eff_main", ToneFrames("click", 90));
  controller->PlayClipByKey("bgm_main");
  controller->PlayClipByKey("eff_main");
  // Effects and music are paused by separate calls, and neither call stands in for the other.
  controller->PauseAllClips();
  controller->PauseBGM();
  Frames(2);
  EXPECT_TRUE(PlayingIndices().empty());
  EXPECT_FALSE(Sound()->BgmAud()->IsPlaying());
  controller->ResumeAllClips();
  controller->ResumeBGM();
  // No frame is run after resuming, so the sounds must be playing again as soon as the calls
  // return.
  EXPECT_EQ(PlayingIndices().size(), 1u);
  EXPECT_TRUE(Sound()->BgmAud()->IsPlaying());
  // Stops the effects only; the music goes on.
  controller->StopAllClips();
  EXPECT_TRUE(PlayingIndices().empty());
  EXPECT_TRUE(Sound()->BgmAud()->IsPlaying());
}

TEST_F(AudioControllerTest, PickerOnTheActivatorsObjectChoosesTheClip) {
  struct Case {
    const char* name;
    bool pickerFirst;
  };
  // The activator and the picker must find each other whichever is added first, so both orders are
  // tried.
  for (const Case c : {Case{"picker added first", true}, Case{"picker added second", false}}) {
    SCOPED_TRACE(c.name);
    AudioController* controller = MakeController();
    eng::GameObject* go = eng::GameObject::Create("narr_title", &controllerObject->transform());
    PickAudioClipRandom* picker = nullptr;
    AudioClipActivator* activator = nullptr;
    if (c.pickerFirst) picker = go->AddComponent<PickAudioClipRandom>();
    activator = go->AddComponent<AudioClipActivator>();
    if (!c.pickerFirst) picker = go->AddComponent<PickAudioClipRandom>();
    activator->activatorKey = "narr_title";
    // The activator's own clip would be heard if the picker were ignored. The picker's list has a
    // single clip, which makes the random choice certain.
    activator->clip = ToneFrames("fallback", 30);
    picker->clips = {ToneFrames("picked", 30)};
    EXPECT_EQ(activator->clipPicker.get(), picker);
    controller->PlayClipByKey("narr_title");
    ASSERT_EQ(PlayingIndices().size(), 1u);
    EXPECT_EQ(FindSource(PlayingIndices()[0])->Clip()->name(), "picked");
    // The 30-frame sound would otherwise run on into the next round and spoil its count of one.
    Sound()->StopAllSounds();
    eng::Destroy(controllerObject);
    Frames(1);
  }
}

}  // namespace
