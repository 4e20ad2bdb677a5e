/*
 * Checks the sound manager frame by frame: its lifetime, free sounds, named tracks, mute and
 * volume, and the music cross-fade. Effects are started with PlaySound or AppendSound, which
 * return an index that the tests use to find the source again. An empty track name makes a played
 * sound free, while a named track replaces or queues its sounds. Starting and stopping act at
 * once, but finished sources and empty tracks are removed on a later frame, so many checks come in
 * pairs around a Frames call. Fades follow game time at 30 frames per second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/scene/world.h"
#include "game/audio/sound_extension_method.h"
#include "game/audio/sound_manager.h"
#include "sound_test_fixture.h"

using namespace nautilo;
using namespace sound_test;

namespace {

// Adds nothing to the fixture; it names the suite and is the base of MusicTest.
class SoundManagerTest : public SoundTest {};

TEST_F(SoundManagerTest, FirstUseCreatesPersistentManagerThatSurvivesSceneUnload) {
  // Must come before the first call to Instance, which creates the manager.
  EXPECT_FALSE(SoundManager::IsInstanceExist());
  SoundManager* manager = SoundManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject().name(), "SoundManager");
  EXPECT_TRUE(manager->gameObject().scene()->isPersistent());
  EXPECT_EQ(SoundManager::Instance(), manager) << "a second read must not make another manager";

  ASSERT_NE(manager->BgmAud(), nullptr);
  EXPECT_EQ(manager->BgmAud()->gameObject().name(), "BGM Aud");
  EXPECT_TRUE(manager->BgmAud()->Loop());
  EXPECT_FLOAT_EQ(manager->BgmAud()->Volume(), 0.7f);

  // The clip lasts 60 frames and is checked after three, so if it stops early the scene unload is
  // to blame, not its own end.
  const int index = manager->PlaySound(ToneFrames("long", 60), 1, false, 0, "");
  manager->PlayBGM(ToneFrames("music", 90));
  Frames(2);

  eng::World& world = engine.world();
  world.UnloadScene(world.activeScene());
  Frames(1);
  ASSERT_TRUE(SoundManager::IsInstanceExist());
  EXPECT_EQ(SoundManager::Instance(), manager);
  ASSERT_NE(FindSource(index), nullptr) << "effects are children of the manager and outlive the scene";
  EXPECT_TRUE(FindSource(index)->IsPlaying());
  EXPECT_TRUE(manager->BgmAud()->IsPlaying());
}

TEST_F(SoundManagerTest, ManagerPlacedInASceneWhileOneExistsRemovesOnlyItself) {
  SoundManager* first = Sound();
  // A volume other than the usual 0.7 marks the first manager, so the last check also shows that
  // its state was not reset.
  first->SetSoundVolume(0.3f);
  eng::GameObject* carrier = eng::GameObject::Create("SceneAudio");
  carrier->AddComponent<SoundManager>();
  Frames(1);
  // Only the extra component goes; the object that carried it stays and can still be asked.
  EXPECT_EQ(carrier->GetComponent<SoundManager>(), nullptr);
  EXPECT_EQ(SoundManager::Instance(), first);
  EXPECT_FLOAT_EQ(SoundManager::Instance()->SoundVolume(), 0.3f);
}

TEST_F(SoundManagerTest, FreeSoundPlaysAndIsRemovedWhenItEnds) {
  const int a = Sound()->PlaySound(ToneFrames("a", 3), 1, false, 0, "");
  const int b = Sound()->PlaySound(ToneFrames("b", 30), 1, false, 0, "");
  EXPECT_NE(a, b);
  EXPECT_EQ(Sound()->AudioList().size(), 2u);
  // The source's object is named after its index.
  EXPECT_EQ(FindSource(a)->gameObject().name(), std::to_string(a));
  Frames(1);
  EXPECT_GT(Peak(), 0.0f);
  // Four frames in all: the 3-frame clip is over and its source removed, while the 30-frame one
  // plays on.
  Frames(3);
  EXPECT_EQ(FindSource(a), nullptr);
  ASSERT_EQ(Sound()->AudioList().size(), 1u);
  EXPECT_EQ(Sound()->AudioList()[0]->Index(), b);
}

TEST_F(SoundManagerTest, LoopingFreeSoundLastsUntilStoppedByIndex) {
  const int loop = Sound()->PlaySound(ToneFrames("loop", 3), 1, true, 0, "");
  const int onTrack = Sound()->PlaySound(ToneFrames("track", 60), 1, false, 0, "t");
  // 20 frames are more than six lengths of the looping clip, so it must have started over several
  // times.
  Frames(20);
  ASSERT_NE(FindSource(loop), nullptr);
  EXPECT_TRUE(FindSource(loop)->IsPlaying());

  Sound()->StopSoundByIndex(onTrack);  // tracks are not searched
  Sound()->StopSoundByIndex(123456);   // unknown: nothing
  Frames(1);
  EXPECT_TRUE(FindSource(onTrack)->IsPlaying());
  EXPECT_TRUE(FindSource(loop)->IsPlaying());

  Sound()->StopSoundByIndex(loop);
  // The source can still be looked up here because it is removed on the next frame, not by the
  // stop itself.
  EXPECT_FALSE(FindSource(loop)->IsPlaying()) << "stopped at once";
  Frames(1);
  EXPECT_EQ(FindSource(loop), nullptr);
  EXPECT_TRUE(Sound()->AudioList().empty());
}

TEST_F(SoundManagerTest, SecondSoundOnATrackReplacesTheFirstAtOnce) {
  const int first = Sound()->PlaySound(ToneFrames("first", 60), 1, false, 0, "voice");
  Frames(2);
  // The pointer is kept over the second play and used before another frame runs. After that frame
  // the source is gone, so it must not be used any later.
  CustomAudioSource* firstSource = FindSource(first);
  const int second = Sound()->PlaySound(ToneFrames("second", 60), 1, false, 0, "voice");
  EXPECT_FALSE(firstSource->IsPlaying());
  EXPECT_TRUE(FindSource(second)->IsPlaying());
  const AudioTrack* track = Sound()->GetTrackByNameOrNull("voice");
  ASSERT_NE(track, nullptr);
  // The replaced sound leaves the track's list at once, although its source lives until the next
  // frame.
  ASSERT_EQ(track->AudioCount(), 1);
  EXPECT_EQ(track->audios[0]->Index(), second);
  Frames(1);
  EXPECT_EQ(FindSource(first), nullptr);
  EXPECT_EQ(PlayingIndices(), std::vector<int>{second});
}

TEST_F(SoundManagerTest, AppendedSoundsPlayOneAfterAnotherFrameByFrame) {
  const int a = Sound()->AppendSound(ToneFrames("a", 3), 1, false, 0, "queue");
  const int b = Sound()->AppendSound(ToneFrames("b", 3), 1, false, 0, "queue");
  const int c = Sound()->AppendSound(ToneFrames("c", 3), 1, false, 0, "queue");
  EXPECT_EQ(PlayingIndices(), std::vector<int>{a}) << "the first plays at once, the others wait";
  EXPECT_EQ(Sound()->GetTrackByNameOrNull("queue")->AudioCount(), 3);

  // Each clip lasts exactly three frames; the one that ends in a frame hands
  // over to the next in that same frame.
  struct Expect {
    int frame;
    std::vector<int> playing;
    int queued;  // -1: the track is gone
  };
  // In frame 9 the last clip ends and leaves an empty track, shown as 0; frame 10 drops the track
  // itself, shown as -1. Frames 3 and 6 are the handovers, with no silent frame between clips.
  const std::vector<Expect> expected = {
      {1, {a}, 3}, {2, {a}, 3}, {3, {b}, 2}, {4, {b}, 2}, {5, {b}, 2},
      {6, {c}, 1}, {7, {c}, 1}, {8, {c}, 1}, {9, {}, 0},  {10, {}, -1},
  };
  for (const Expect& e : expected) {
    Frame();
    SCOPED_TRACE("frame " + std::to_string(e.frame));
    EXPECT_EQ(PlayingIndices(), e.playing);
    const AudioTrack* track = Sound()->GetTrackByNameOrNull("queue");
    // A missing track is turned into -1 so that it differs from a track that exists but is empty.
    EXPECT_EQ(track ? track->AudioCount() : -1, e.queued);
  }
  EXPECT_EQ(FindSource(a), nullptr);
  EXPECT_EQ(FindSource(c), nullptr);
}

TEST_F(SoundManagerTest, PauseHoldsTheQueueUntilResume) {
  const int a = Sound()->AppendSound(ToneFrames("a", 3), 1, false, 0, "queue");
  const int b = Sound()->AppendSound(ToneFrames("b", 3), 1, false, 0, "queue");
  const int free = Sound()->PlaySound(ToneFrames("free", 2), 1, false, 0, "");
  Frames(1);
  Sound()->PauseAllSounds();
  // Ten frames would finish all three clips if the pause did not hold their positions.
  Frames(10);
  EXPECT_TRUE(PlayingIndices().empty());
  ASSERT_NE(FindSource(a), nullptr);
  EXPECT_TRUE(FindSource(a)->IsPause());
  EXPECT_NE(FindSource(free), nullptr) << "a paused free sound is not finished";
  EXPECT_EQ(Sound()->GetTrackByNameOrNull("queue")->AudioCount(), 2);

  // One frame was played before the pause, so the free sound has one frame left and a has two.
  Sound()->ResumeAllSounds();
  EXPECT_EQ(PlayingIndices(), (std::vector<int>{a, free}));
  Frames(1);  // free ends (2 frames in all)
  EXPECT_EQ(PlayingIndices(), std::vector<int>{a});
  Frames(1);  // a ends (3 frames in all): b takes over
  EXPECT_EQ(PlayingIndices(), std::vector<int>{b});
}

TEST_F(SoundManagerTest, MuteSilencesRunningAndNewSoundsAndUnmuteRestoresEachVolume) {
  const int half = Sound()->PlaySound(ToneFrames("half", 60), 0.5f, false, 0, "");
  Frames(1);
  // The sound's own 0.5 times the effects volume of 0.7.
  EXPECT_FLOAT_EQ(FindSource(half)->Aud()->volume(), 0.35f);
  EXPECT_GT(Peak(), 0.0f);

  Sound()->MuteSound();
  EXPECT_TRUE(Sound()->IsMuteSound());
  // Started while muted, so it has never been audible. Unmuting must still give it its full 0.7
  // and not leave it at zero.
  const int later = Sound()->PlaySound(ToneFrames("later", 60), 1, false, 0, "t");
  Frames(1);
  EXPECT_FLOAT_EQ(FindSource(half)->Aud()->volume(), 0.0f);
  EXPECT_FLOAT_EQ(FindSource(later)->Aud()->volume(), 0.0f);
  EXPECT_TRUE(FindSource(later)->IsPlaying()) << "muted, not stopped";
  EXPECT_EQ(Peak(), 0.0f);

  Sound()->UnMuteSound();
  EXPECT_FALSE(Sound()->IsMuteSound());
  // The overall volume comes back, and each source is scaled by its own multiplier again: 0.35 for
  // one and 0.7 for the other.
  EXPECT_FLOAT_EQ(Sound()->SoundVolume(), 0.7f);
  EXPECT_FLOAT_EQ(FindSource(half)->Aud()->volume(), 0.35f);
  EXPECT_FLOAT_EQ(FindSource(later)->Aud()->volume(), 0.7f);
  Frames(1);
  EXPECT_GT(Peak(), 0.0f);
}

TEST_F(SoundManagerTest, SettingAVolumeWhileMutedClearsTheMuteOnlyWhenAudible) {
  struct Case {
    const char* name;
    bool music;
    float volume;
    bool stillMuted;
  };
  const Case cases[] = {
      {"effects 0.5", false, 0.5f, false},
      {"effects 0", false, 0.0f, true},
      {"music 0.5", true, 0.5f, false},
      {"music 0", true, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All the cases share one manager, so each must put its mute and volumes back at the end.
    SoundManager* s = Sound();
    if (c.music) {
      s->MuteBGM();
      s->SetBGMVolume(c.volume);
      // A volume above zero ends the mute; a volume of zero leaves it on.
      EXPECT_EQ(s->IsMuteBgm(), c.stillMuted);
      EXPECT_FLOAT_EQ(s->BgmVolume(), c.volume);
      EXPECT_FLOAT_EQ(s->BgmAud()->Volume(), c.volume);
      s->UnMuteBGM();
    } else {
      s->MuteSound();
      s->SetSoundVolume(c.volume);
      EXPECT_EQ(s->IsMuteSound(), c.stillMuted);
      EXPECT_FLOAT_EQ(s->SoundVolume(), c.volume);
      s->UnMuteSound();
    }
    // Both volumes return to 0.7 so that the next case does not start from this one's value.
    s->SetBGMVolume(0.7f);
    s->SetSoundVolume(0.7f);
  }
}

TEST_F(SoundManagerTest, SecondMuteWithoutUnmuteKeepsTheVolumeToRestore) {
  struct Case {
    const char* name;
    bool music;
    float volume;
  };
  const Case cases[] = {{"music", true, 0.4f}, {"effects", false, 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundManager* s = Sound();
    if (c.music) {
      s->SetBGMVolume(c.volume);
      s->MuteBGM();
      // If the second mute saved the volume again, it would save the muted zero, and unmuting
      // would give 0 instead of 0.4.
      s->MuteBGM();
      s->UnMuteBGM();
      EXPECT_FALSE(s->IsMuteBgm());
      EXPECT_FLOAT_EQ(s->BgmVolume(), c.volume);
      EXPECT_FLOAT_EQ(s->BgmAud()->Volume(), c.volume);
    } else {
      s->SetSoundVolume(c.volume);
      s->MuteSound();
      s->MuteSound();
      s->UnMuteSound();
      EXPECT_FALSE(s->IsMuteSound());
      EXPECT_FLOAT_EQ(s->SoundVolume(), c.volume);
    }
  }
}

// Music volume and clip name after each frame.
struct MusicFrame {
  // Empty when the music source has no clip.
  std::string clip;
  float volume;
};

class MusicTest : public SoundManagerTest {
protected:
  MusicFrame Sample() {
    CustomAudioSource* bgm = Sound()->BgmAud();
    auto clip = bgm->Clip();
    return {clip ? clip->name() : "", bgm->Volume()};
  }
  // Steps first and samples afterwards, so element i holds the state i + 1 frames after the call
  // that came before.
  std::vector<MusicFrame> Record(int frames) {
    std::vector<MusicFrame> out;
    for (int i = 0; i < frames; ++i) {
      Frame();
      out.push_back(Sample());
    }
    return out;
  }
};

TEST_F(MusicTest, FirstMusicStartsAtFullVolume) {
  Sound()->PlayBGM(ToneFrames("A", 90));
  // Checked before a frame runs: with no music to fade out, the clip and its full volume are set
  // at once.
  EXPECT_EQ(Sample().clip, "A");
  EXPECT_FLOAT_EQ(Sample().volume, 0.7f);
  Frames(1);
  EXPECT_TRUE(Sound()->BgmAud()->IsPlaying());
  EXPECT_FLOAT_EQ(Sample().volume, 0.7f);
}

TEST_F(MusicTest, CrossFadeTakesHalfASecondOutThenHalfASecondIn) {
  Sound()->PlayBGM(ToneFrames("A", 300));
  Frames(3);
  // The fade-out takes its first step inside this call, so by element i of the recording i + 2 of
  // the 15 steps are done.
  Sound()->PlayBGM(ToneFrames("B", 300));
  const std::vector<MusicFrame> frames = Record(40);

  // A falls steadily and B only starts once A is silent.
  int lastA = -1;
  for (int i = 0; i < static_cast<int>(frames.size()); ++i)
    if (frames[static_cast<size_t>(i)].clip == "A") lastA = i;
  // Without an A in the recording, lastA would stay -1 and the later indexes would mean nothing.
  ASSERT_GE(lastA, 0);
  for (int i = 1; i <= lastA; ++i)
    EXPECT_LT(frames[static_cast<size_t>(i)].volume, frames[static_cast<size_t>(i) - 1].volume);
  // The fade-out takes 0.5 s of game time: 15 steps (the first at the call).
  EXPECT_EQ(lastA, 12) << "A sounds through frame 13 after the call (14 steps down from 0.7)";
  // Element 6 is the seventh frame; with the step at the call, 8 of 15 steps are done, leaving 0.7
  // * 7 / 15, about 0.327.
  EXPECT_NEAR(frames[6].volume, 0.7f * (1.0f - 8.0f / 15.0f), 1e-4f);

  // B rises from silence to 0.7 in 0.5 s and then holds.
  const int firstB = lastA + 1;
  // Element 13 is the 15th step: A reaches silence and the clip changes in that same frame.
  EXPECT_EQ(frames[static_cast<size_t>(firstB)].clip, "B");
  EXPECT_LT(frames[static_cast<size_t>(firstB)].volume, 0.1f);
  // Compares elements 14 to 26, each of which must be louder than the one before. It ends ahead of
  // the level stretch, where a strict rise would fail.
  for (int i = firstB + 1; i < firstB + 14; ++i)
    EXPECT_GT(frames[static_cast<size_t>(i)].volume, frames[static_cast<size_t>(i) - 1].volume) << "frame " << i;
  // Element 28, 15 frames after the change: the fade-in is complete.
  EXPECT_FLOAT_EQ(frames[static_cast<size_t>(firstB + 15)].volume, 0.7f);
  EXPECT_FLOAT_EQ(frames.back().volume, 0.7f);
  EXPECT_TRUE(Sound()->BgmAud()->IsPlaying());
  // B starts in element 13, so 26 of the 40 frames have moved it on: 26 / 30, about 0.867 s.
  EXPECT_NEAR(Sound()->BgmAud()->Time(), (40 - firstB - 1) * kStep, 1e-3) << "B plays from its start";
}

TEST_F(MusicTest, FadeStandsStillAtTimeScaleZero) {
  Sound()->PlayBGM(ToneFrames("A", 300));
  Frames(2);
  Sound()->PlayBGM(ToneFrames("B", 300));
  // With the step at the call, 6 of 15 fade-out steps are done, so the held volume is about 0.42.
  Frames(5);
  const float held = Sample().volume;
  eng::Time::setTimeScale(0);
  // The frames go on while game time stands still. 20 of them would outlast the 9 steps left if
  // the fade ran on real time.
  const std::vector<MusicFrame> frozen = Record(20);
  for (const MusicFrame& f : frozen) {
    EXPECT_EQ(f.clip, "A");
    EXPECT_FLOAT_EQ(f.volume, held);
  }
  eng::Time::setTimeScale(1);
  // The fade picks up where it stood: 9 more steps end A, so B is in place well before frame 20.
  Frames(20);
  EXPECT_EQ(Sample().clip, "B");
}

TEST_F(MusicTest, StopBGMFadesToSilenceButKeepsTheClipRunning) {
  Sound()->PlayBGM(ToneFrames("A", 300));
  Frames(2);
  Sound()->StopBGM();
  Frames(7);
  // Seven frames are close to half of the 15-step fade. The tolerance of 0.05 leaves room for one
  // step, about 0.047.
  EXPECT_NEAR(Sample().volume, 0.35f, 0.05f);
  Frames(10);
  // The fade is over by now. Only the volume has dropped: the clip stays set and keeps running.
  EXPECT_FLOAT_EQ(Sample().volume, 0.0f);
  EXPECT_EQ(Sample().clip, "A");
  EXPECT_TRUE(Sound()->BgmAud()->IsPlaying());
}

TEST_F(MusicTest, MutingDuringAFadeKeepsTheMusicSilent) {
  Sound()->PlayBGM(ToneFrames("A", 300));
  Frames(2);
  Sound()->PlayBGM(ToneFrames("B", 300));
  // The change to B came at frame 14, so this is about six frames into its fade-in; the asserts
  // below confirm it.
  Frames(20);  // B is fading in
  ASSERT_EQ(Sample().clip, "B");
  ASSERT_GT(Sample().volume, 0.0f);
  ASSERT_LT(Sample().volume, 0.7f);
  Sound()->MuteBGM();
  // Long enough for the rest of the fade-in to have brought the volume back up, had it gone on.
  Frames(30);
  EXPECT_FLOAT_EQ(Sample().volume, 0.0f) << "the fade-in must not undo the mute";
  EXPECT_EQ(Peak(), 0.0f);

  Sound()->UnMuteBGM();
  // Unmuting goes straight to the full volume, not to the level the fade had reached when it was
  // muted.
  EXPECT_FLOAT_EQ(Sample().volume, 0.7f);

  // Muted while a change fades out: the change still happens, silently.
  Sound()->PlayBGM(ToneFrames("C", 300));
  Frames(3);
  // Makes sure that the mute below falls in the fade-out half, before the clip has changed.
  ASSERT_EQ(Sample().clip, "B");
  Sound()->MuteBGM();
  // 33 frames after the call cover a whole fade out and in, so C must be the clip by now, with
  // nothing heard.
  Frames(30);
  EXPECT_EQ(Sample().clip, "C");
  EXPECT_FLOAT_EQ(Sample().volume, 0.0f);
  EXPECT_EQ(Peak(), 0.0f);

  Sound()->UnMuteBGM();
  Frames(1);
  EXPECT_FLOAT_EQ(Sample().volume, 0.7f);
  EXPECT_GT(Peak(), 0.0f);
}

TEST_F(SoundManagerTest, StopAllSoundsEndsEffectsButLeavesTheMusic) {
  Sound()->PlayBGM(ToneFrames("music", 300));
  // Looping, so it could not end without the stop.
  const int free = Sound()->PlaySound(ToneFrames("free", 60), 1, true, 0, "");
  const int queued = Sound()->AppendSound(ToneFrames("q1", 60), 1, false, 0, "q");
  Sound()->AppendSound(ToneFrames("q2", 60), 1, false, 0, "q");
  Frames(2);

  Sound()->StopAllSounds();
  EXPECT_TRUE(PlayingIndices().empty());
  EXPECT_TRUE(Sound()->AudioList().empty());
  // The track still exists here and can be dereferenced; only its list is empty.
  EXPECT_EQ(Sound()->GetTrackByNameOrNull("q")->AudioCount(), 0);
  EXPECT_EQ(Sound()->TrackCount(), 1) << "the emptied track is dropped on the next frame";
  Frames(1);
  EXPECT_EQ(Sound()->TrackCount(), 0);
  EXPECT_EQ(FindSource(free), nullptr);
  EXPECT_EQ(FindSource(queued), nullptr);

  EXPECT_TRUE(Sound()->BgmAud()->IsPlaying());
  EXPECT_FLOAT_EQ(Sound()->BgmAud()->Volume(), 0.7f);
  // Longer than the 15-frame fade, so a fade started by the stop would show.
  Frames(20);
  EXPECT_FLOAT_EQ(Sound()->BgmAud()->Volume(), 0.7f) << "no fade either";
}

TEST_F(SoundManagerTest, SoundAppendedRightAfterStopAllSoundsStillPlays) {
  Sound()->AppendSound(ToneFrames("old", 60), 1, false, 0, "narration");
  Frames(1);
  Sound()->StopAllSounds();  // the track is empty until the next frame
  // The emptied track is due to be dropped on the next frame. The new sound must start at once and
  // must also keep the track from being dropped with it inside.
  const int fresh = Sound()->AppendSound(ToneFrames("fresh", 6), 1, false, 0, "narration");
  EXPECT_EQ(PlayingIndices(), std::vector<int>{fresh});
  // Half of the new clip's six frames, so it must still be playing.
  Frames(3);
  EXPECT_EQ(PlayingIndices(), std::vector<int>{fresh});
  EXPECT_EQ(Sound()->GetTrackByNameOrNull("narration")->AudioCount(), 1);
}

TEST_F(SoundManagerTest, SoundWithoutClipIsDroppedOnTheNextFrameEvenWhenLooping) {
  const int plain = Sound()->PlaySound(nullptr, 1, false, 0, "");
  const int looping = Sound()->PlaySound(nullptr, 1, true, 0, "");
  // A missing clip is not refused: the call still returns a usable index, and the source is
  // cleared away on the next frame.
  EXPECT_GE(plain, 0);
  Frames(1);
  EXPECT_EQ(FindSource(plain), nullptr);
  EXPECT_EQ(FindSource(looping), nullptr);
  EXPECT_TRUE(Sound()->AudioList().empty());
}

TEST_F(SoundManagerTest, NotPlayableManagerPlaysNothing) {
  Sound()->isPlayable = false;
  // The index -1 means that no sound was made; real indexes are 0 or more.
  EXPECT_EQ(Sound()->PlaySound(ToneFrames("a", 30), 1, false, 0, ""), -1);
  EXPECT_EQ(Sound()->AppendSound(ToneFrames("a", 30), 1, false, 0, "t"), -1);
  Sound()->PlayBGM(ToneFrames("m", 30));
  Frames(1);
  EXPECT_TRUE(PlayingIndices().empty());
  EXPECT_EQ(Sound()->BgmAud()->Clip(), nullptr);
}

TEST_F(SoundManagerTest, SoundStartsAtTheGivenTime) {
  const int index = Sound()->PlaySound(ToneFrames("a", 30), 1, false, 0.5f, "");
  Frames(3);
  // 0.5 s plus three frames of 1/30 s gives 0.6 s, still inside the 1 s clip.
  EXPECT_NEAR(FindSource(index)->Time(), 0.5f + 3 * kStep, 1e-3);
}

// The shortcuts differ only in argument types, so the overloads matter. A string literal converts
// to bool more readily than to std::string; the "track literal" case makes sure that "t1" ends up
// as the track name and not as loop = true.
TEST_F(SoundManagerTest, ExtensionShortcutsFillTheMissingArguments) {
  using S = SoundExtensionMethod;
  // All the sounds are started while the table is built, and no frame runs before the checks, so
  // the ten sources exist side by side.
  auto clip = ToneFrames("x", 60);
  struct Case {
    const char* name;
    int index;
    float multiplier;
    bool loop;
    std::string track;
  };
  // Each track case uses its own track so none replaces another.
  const std::vector<Case> cases = {
      {"clip", S::PlaySound(clip), 1.0f, false, ""},
      {"multiplier", S::PlaySound(clip, 0.5f), 0.5f, false, ""},
      {"track literal", S::PlaySound(clip, "t1"), 1.0f, false, "t1"},
      {"loop", S::PlaySound(clip, true), 1.0f, true, ""},
      {"multiplier+track", S::PlaySound(clip, 0.25f, "t2"), 0.25f, false, "t2"},
      {"multiplier+loop", S::PlaySound(clip, 0.25f, true), 0.25f, true, ""},
      {"all", S::PlaySound(clip, 0.5f, true, 0.0f, "t3"), 0.5f, true, "t3"},
      {"append clip", S::AppendSound(clip), 1.0f, false, ""},
      {"append track", S::AppendSound(clip, std::string("t4")), 1.0f, false, "t4"},
      {"append loop", S::AppendSound(clip, 0.5f, true), 0.5f, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second append on the track "" is still waiting behind the first, yet it must be found
    // and must already have its settings.
    CustomAudioSource* source = FindSource(c.index);
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->VolumeMultiplier(), c.multiplier);
    EXPECT_FLOAT_EQ(source->Aud()->volume(), c.multiplier * 0.7f);
    EXPECT_EQ(source->Loop(), c.loop);
    EXPECT_EQ(source->TrackName(), c.track);
  }
  // Appends with no track name share the track "" (an ordinary name there).
  EXPECT_EQ(Sound()->GetTrackByNameOrNull("")->AudioCount(), 2);

  // The first music of the test, so the clip is in place at once with no fade before it.
  S::PlayBGM(ToneFrames("music", 30));
  EXPECT_EQ(Sound()->BgmAud()->Clip()->name(), "music");
}

}  // namespace
