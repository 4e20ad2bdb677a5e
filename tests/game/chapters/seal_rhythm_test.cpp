// The rhythm game of the seal chapter's song: the core's windows (perfect
// 0.2, good 0.4, miss 0.5 beats) on a table of tap times, each note judged
// exactly once, the empty chart and the missing one, chart reading; the
// component's beat clock against the song's position, its note objects,
// and its one completion.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "eng/audio/audio.h"
#include "eng/audio/audio_clip.h"
#include "eng/audio/audio_source.h"
#include "eng/core/error.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "game/chapters/minigames/rhythm_game.h"
#include "game/chapters/minigames/rhythm_game_base.h"
#include "game/chapters/seal/seal_rhythm_game.h"
#include "seal_fixture.h"
#include "support/light/temp_dir.h"

namespace seal_test {
namespace {

using nautilo::RhythmGame;
using nautilo::RhythmGame_Note;
using nautilo::RhythmGameBase;
using Judged = RhythmGameBase::ESuccessType;

struct Event {
  float bit;
  int line;
  Judged type;
  friend bool operator==(const Event&, const Event&) = default;
};

// A core over `chart` that records every judgement.
struct Core {
  explicit Core(std::vector<RhythmGame_Note> chart) {
    core.SetNotes(std::move(chart));
    core.noteStateChanged = [this](RhythmGame_Note& n, Judged t) { events.push_back({n.bit(), n.lineIndex, t}); };
    core.complete = [this] { ++completes; };
  }
  RhythmGameBase core;
  std::vector<Event> events;
  int completes = 0;
};

TEST(SealRhythmCore, TapsAreJudgedByTheirDistanceFromTheNote) {
  struct Case {
    float offset;  // tap beat - note beat
    bool found;
    Judged type;
  };
  const Case cases[] = {
      {-0.45f, false, Judged::None},  // too early: the note is still ahead of the good window
      {-0.35f, true, Judged::Good},  {-0.15f, true, Judged::Perfect},
      {0.0f, true, Judged::Perfect}, {0.1f, true, Judged::Perfect},
      {0.3f, true, Judged::Good},    {0.45f, false, Judged::None},  // behind the good window, not yet missed
  };
  for (const Case& c : cases) {
    Core t({{2.0f, 1}});
    t.core.Tick(2.0f + c.offset);
    EXPECT_FALSE(t.core.TryClickNote(0)) << "another line, offset " << c.offset;
    EXPECT_EQ(t.core.TryClickNote(1), c.found) << "offset " << c.offset;
    const std::vector<Event> want = c.found ? std::vector<Event>{{2.0f, 1, c.type}} : std::vector<Event>{};
    EXPECT_EQ(t.events, want) << "offset " << c.offset;
  }
  // The shared offset moves every note.
  Core t({{2.0f, 0}});
  t.core.SetSync(0.5f);
  t.core.Tick(2.5f);
  EXPECT_TRUE(t.core.TryClickNote(0));
  EXPECT_EQ(t.events, (std::vector<Event>{{2.0f, 0, Judged::Perfect}}));
  t.core.SetSync(0);
}

TEST(SealRhythmCore, EachNoteIsJudgedExactlyOnceByATapOrByItsMiss) {
  // Two notes on line 0 half a beat apart, one on line 1.
  Core t({{3.0f, 0}, {1.0f, 0}, {1.5f, 0}});
  ASSERT_EQ(t.core.notes.front().bit(), 1.0f) << "sorted by beat";
  t.core.Tick(1.25f);  // between the two: the earlier one, still in its window
  EXPECT_TRUE(t.core.TryClickNote(0));
  EXPECT_TRUE(t.core.TryClickNote(0)) << "the same tap time again finds the next note, not the judged one";
  EXPECT_FALSE(t.core.TryClickNote(0)) << "both judged: nothing left in reach";
  EXPECT_EQ(t.events, (std::vector<Event>{{1.0f, 0, Judged::Good}, {1.5f, 0, Judged::Good}}));

  t.events.clear();
  for (int i = 0; i < 20; ++i) t.core.Tick(0.1f);  // to 3.25: no miss for the judged ones
  EXPECT_TRUE(t.events.empty());
  for (int i = 0; i < 30; ++i) t.core.Tick(0.1f);  // to 6.25: the unplayed one is missed once
  EXPECT_EQ(t.events, (std::vector<Event>{{3.0f, 0, Judged::Miss}}));
  EXPECT_FALSE(t.core.TryClickNote(0));
  EXPECT_EQ(t.events.size(), 1u) << "a missed note is not judged again";
}

TEST(SealRhythmCore, CompleteComesPastTheLastNoteAndAnEmptyChartIsCompleteAtOnce) {
  Core t({{1.0f, 0}});
  t.core.Tick(1.45f);
  EXPECT_FALSE(t.core.IsAllNoteComplete());
  EXPECT_EQ(t.completes, 0);
  t.core.Tick(0.1f);
  EXPECT_TRUE(t.core.IsAllNoteComplete());
  EXPECT_EQ(t.completes, 1);

  Core empty({});
  EXPECT_TRUE(empty.core.IsAllNoteComplete());
  empty.core.Tick(0.01f);
  EXPECT_EQ(empty.completes, 1);
}

// Found by fuzz/rhythm_chart_fuzz: from_chars reads "nan" and "inf", and a
// note at such a beat is never missed, so the chart never completed.
TEST(SealRhythmCore, ANoteAtNoFiniteBeatReadsAsBeatZeroSoTheChartStillEnds) {
  for (const char* bit : {"nan", "inf", "-inf", "-nan", "infinity"}) {
    SCOPED_TRACE(bit);
    Core t({});
    t.core.LoadChaeboText(std::string(R"(<data><note bit="0.5"/><note bit=")") + bit + R"(" lineIndex="1"/></data>)",
                          "chart");
    ASSERT_EQ(t.core.notes.size(), 2u);
    EXPECT_EQ(t.core.notes[0].bit(), 0.0f);
    EXPECT_EQ(t.core.notes[0].lineIndex, 1);
    t.core.Tick(1.1f);
    EXPECT_EQ(t.completes, 1);
  }
}

class SealRhythmTest : public SealTest {
protected:
  SealRhythmTest() {
    std::filesystem::create_directories(dir / "Xml");
    eng::Resources::set_assetRoot(dir.path());
    eng::Resources::Clear();
    audio_ = std::make_unique<eng::Audio>(
        eng::AudioSettings{.device = eng::AudioDeviceKind::Null, .clock = &app().app().clock()});
    audioHook_ = app().engine().AddHook(eng::Phase::Pump, 10, "audio", [this] { audio_->Update(); });
    eng::Templates::Register("Test/SealNote", [](eng::GameObject&) {});

    eng::GameObject* root = eng::GameObject::Create("Rhythm");
    root->SetActive(false);
    game = root->AddComponent<RhythmGame>();
    game->notePrefab = std::make_shared<eng::Template>("Test/SealNote");
    song = root->AddComponent<eng::AudioSource>();
    song->set_clip(eng::AudioClip::FromSamples("song", 1, eng::kAudioSampleRate,
                                               std::vector<int16_t>(eng::kAudioSampleRate * 20, 100)));
    game->music = song;
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* zero = eng::GameObject::Create("Line" + std::to_string(i), &root->transform());
      zero->transform().set_position({-3.0f + 3.0f * i, -3, 0});
      game->lineZeroTimePositions.emplace_back(&zero->transform());
    }
    root->SetActive(true);
    game->noteStateChanged.Add([this](eng::GameObject* obj, Judged type) { judged.emplace_back(obj, type); });
    game->gameComplete.Add([this] { ++completes; });
  }
  ~SealRhythmTest() override {
    app().engine().RemoveHook(audioHook_);
    eng::Resources::Clear();
    eng::Resources::set_assetRoot(previousRoot);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / "Xml" / (name + ".xml"), std::ios::binary) << text;
    eng::Resources::Clear();
  }
  eng::GameObject* ObjectOf(size_t i) { return game->noteObjDic.at(&game->rhythmGameBase.notes[i]).get(); }

  testing_support::TempDir dir;
  std::filesystem::path previousRoot = eng::Resources::assetRoot();
  RhythmGame* game = nullptr;
  eng::AudioSource* song = nullptr;
  std::vector<std::pair<eng::GameObject*, Judged>> judged;
  int completes = 0;

private:
  std::unique_ptr<eng::Audio> audio_;
  eng::Engine::HookId audioHook_ = 0;
};

TEST_F(SealRhythmTest, ChartsAreReadSortedWithUnreadableFieldsAtZeroAndAMissingOneIsAnErrorNamingIt) {
  Write("chart", R"(<data>
    <note bit="4.5" type="SingleNote" lineIndex="2"/>
    <note bit="1" type="SingleNote" lineIndex="1"/>
    <note bit="oops" type="Other" lineIndex="x"/>
  </data>)");
  game->LoadChaebo("chart", 120, 0);
  const auto& notes = game->rhythmGameBase.notes;
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].bit(), 0.0f);
  EXPECT_EQ(notes[0].lineIndex, 0);
  EXPECT_EQ(notes[1].bit(), 1.0f);
  EXPECT_EQ(notes[2].bit(), 4.5f);
  EXPECT_EQ(notes[2].lineIndex, 2);
  EXPECT_EQ(game->noteObjDic.size(), 3u);
  EXPECT_EQ(game->bpm, 120);
  try {
    game->LoadChaebo("seal_nochart", 120, 0);
    ADD_FAILURE() << "a missing chart must throw";
  } catch (const eng::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("seal_nochart"), std::string::npos) << e.what();
  }
  EXPECT_EQ(game->rhythmGameBase.notes.size(), 3u) << "the old chart stays";
}

TEST_F(SealRhythmTest, TheBeatClockKeepsToTheSongAndNotesPassTheirLinesZeroPointAtTheirBeat) {
  game->distancePerBit = 2;
  game->LoadNotes({{4.0f, 1}, {6.0f, 2}}, 120, 0);  // two beats a second
  EXPECT_NEAR(ObjectOf(0)->transform().position().y, -3 + 4 * 2, 1e-4f) << "placed on load";
  game->Play();
  EXPECT_TRUE(song->isPlaying());
  Frames(60);
  EXPECT_NEAR(game->rhythmGameBase.CurBit(), song->time() * 2, 2.0f / 30 + 1e-3f);
  EXPECT_NEAR(game->rhythmGameBase.CurBit(), 4.0f, 1e-3f);
  EXPECT_NEAR(ObjectOf(0)->transform().position().y, -3, 1e-3f);
  EXPECT_NEAR(ObjectOf(0)->transform().position().x, 0, 1e-4f);
  EXPECT_TRUE(game->ClickLine(1));
  EXPECT_FALSE(ObjectOf(0)->activeSelf()) << "a hit note is hidden";
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0], std::make_pair(ObjectOf(0), Judged::Perfect));

  // The second note is left to pass: missed once, its object left in view.
  Frames(30);
  EXPECT_NEAR(game->rhythmGameBase.CurBit(), song->time() * 2, 2.0f / 30 + 1e-3f);
  Frames(60);
  ASSERT_EQ(judged.size(), 2u);
  EXPECT_EQ(judged[1], std::make_pair(ObjectOf(1), Judged::Miss));
  EXPECT_TRUE(ObjectOf(1)->activeSelf());
  EXPECT_EQ(completes, 1);
  const float ended = game->rhythmGameBase.CurBit();
  Frames(10);
  EXPECT_EQ(game->rhythmGameBase.CurBit(), ended) << "no tick after the end";
  EXPECT_EQ(completes, 1);
  game->Stop();
  EXPECT_FALSE(song->isPlaying()) << "the song stops with the game";
}

TEST_F(SealRhythmTest, AnEmptyChartCompletesOnTheFirstFrameOfPlay) {
  Write("empty", "<data/>");
  game->LoadChaebo("empty", 100, 0);
  game->Play();
  Frames(1);
  EXPECT_EQ(completes, 1);
  Frames(5);
  EXPECT_EQ(completes, 1);
}

// The seal step over the game: a tap on a seal hops it and judges its line,
// a perfect ball claps and shows its mark, a ball left alone shows the miss
// mark, the end of the chart claps and completes once, and the song stops
// with the step.
TEST_F(SealRhythmTest, TheSealStepJudgesTapsOnTheSealsAndCompletesOnceAfterTheSong) {
  AddAudio({"seal_zuri_rhythm", "bounce", "clap", "miss", "seal_zuri_clap"});
  Write("seal_test_chart", R"(<data>
    <note bit="2" type="SingleNote" lineIndex="0"/>
    <note bit="3" type="SingleNote" lineIndex="1"/>
  </data>)");
  eng::GameObject* root = eng::GameObject::Create("SealRhythmGame");
  root->SetActive(false);
  auto* step = root->AddComponent<nautilo::SealRhythmGame>();
  step->chartName = "seal_test_chart";
  step->bitPerMinute = 60;  // a beat a second
  step->rhythmGame = game;
  step->tutorial = eng::GameObject::Create("Tutorial", &root->transform());
  for (int i = 0; i < 3; ++i) {  // a seal under each of the fixture's lines
    const float x = -3.0f + 3.0f * i;
    step->seals.emplace_back(Creature<nautilo::FlashObject>("Seal" + std::to_string(i), &root->transform(), {x, -3, 0},
                                                            {"idle", "jump"}, {2, 2}));
    nautilo::SealRhythmGame::LineMarks m;
    for (auto* h : {&m.perfect, &m.good, &m.miss}) *h = eng::GameObject::Create("Mark", &root->transform());
    step->marks.push_back(m);
  }
  int completes = 0;
  step->complete = [&] { ++completes; };
  std::vector<std::string> missing;
  step->chartName = "seal_nochart";
  step->CollectMissingBindings(missing);
  EXPECT_EQ(missing, std::vector<std::string>{"chart \"Xml/seal_nochart\""})
      << "a chart it cannot read stops the scene";
  missing.clear();
  step->chartName = "seal_test_chart";
  step->CollectMissingBindings(missing);
  EXPECT_TRUE(missing.empty());
  root->SetActive(true);
  Frames(1);
  EXPECT_EQ(played["seal_zuri_rhythm"], 1);
  EXPECT_TRUE(step->tutorial->activeSelf());
  EXPECT_FALSE(step->marks[0].perfect->activeSelf());
  Seconds(nautilo::SealRhythmGame::READY_TIME);
  ASSERT_TRUE(step->IsSongStarted());
  EXPECT_TRUE(song->isPlaying());
  EXPECT_FALSE(step->tutorial->activeSelf());

  Seconds(1.95f);  // the first ball is at dad's ring
  app().TapWorld({-3, -3});
  EXPECT_EQ(played["bounce"], 1);
  EXPECT_EQ(played["clap"], 1);
  EXPECT_EQ(step->perfectCount, 1);
  EXPECT_TRUE(step->marks[0].perfect->activeSelf());
  Seconds(nautilo::SealRhythmGame::MARK_TIME);
  EXPECT_FALSE(step->marks[0].perfect->activeSelf());

  Seconds(1.0f);  // the baby's ball passes untouched
  EXPECT_EQ(played["miss"], 1);
  EXPECT_EQ(step->missCount, 1);
  EXPECT_TRUE(step->marks[1].miss->activeSelf());
  EXPECT_FALSE(step->marks[1].perfect->activeSelf());
  ASSERT_TRUE(step->IsSongComplete());
  EXPECT_EQ(played["seal_zuri_clap"], 1);
  app().TapWorld({0, -3});  // after the song: a hop and a bounce, nothing judged
  EXPECT_EQ(played["bounce"], 2);
  EXPECT_EQ(step->missCount + step->perfectCount + step->goodCount, 2);
  Seconds(nautilo::SealRhythmGame::END_DELAY + 0.1f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(song->isPlaying());
}

}  // namespace
}  // namespace seal_test
