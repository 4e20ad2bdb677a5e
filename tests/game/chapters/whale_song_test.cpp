// Whale_Song: the tutorial, scoring (floor at 0, one pop per bubble), the
// stars, the edge-of-screen grip rule, the baby following, the speed-ups,
// and the end of a run: "again" starts a fresh run with one "ocean"
// repetition, "go on" completes the step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/anim/vector_clip.h"
#include "eng/core/time.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/ui/text.h"
#include "game/chapters/shark/bubble_with_item.h"
#include "game/chapters/whale/whale_song.h"
#include "game/input/interactable_object.h"
#include "game/presentation/sign.h"
#include "game/ui/popup_controller.h"
#include "game/ui/popup_score.h"
#include "whale_fixture.h"

namespace whale_test {
namespace {

using nautilo::BackGroundMover;
using nautilo::BubbleWithItem;
using nautilo::InteractableObject;
using nautilo::Whale_Song;

constexpr const char* kBubble = "Test/WhaleBubble";
constexpr const char* kTile = "Test/WhaleTile";
constexpr eng::Vec3 kMomStart{0, 0, 0};
// The baby starts 1.5 to the left of the mother, and this offset is also the one it keeps when it
// follows her.
constexpr eng::Vec3 kBabyStart{-1.5f, 0, 0};

// Assembles a whole Whale_Song with a mother, a baby, five sea layers and a bubble spawner that
// stays quiet, so tests create the bubbles they need. Each test begins in the tutorial. StartRun
// ends it with a real press on the mother, and RunToPopup plays out what is left of the timer.
// Bubbles are placed on or beside the whales to drive the scoring.
class WhaleSongTest : public WhaleTest {
protected:
  WhaleSongTest() {
    AddAudio({"narr_movethewhale", "ocean", "timer", "bubble", "wrong", "haha", "complete", "touch"});
    eng::Templates::Register(kBubble, [](eng::GameObject& root) {
      root.AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
      root.AddComponent<InteractableObject>();
      auto* bubble = root.AddComponent<BubbleWithItem>();
      bubble->bubble = eng::GameObject::Create("bubble", &root.transform())->AddComponent<eng::VectorClip>();
      eng::GameObject* clip = eng::GameObject::Create("clip", &root.transform());
      // The clip and the picture both start hidden, so a clip found active later was switched on
      // by the game when it dressed the bubble.
      clip->SetActive(false);
      bubble->swfItem = clip->AddComponent<eng::VectorClip>();
      eng::GameObject* picture = eng::GameObject::Create("picture", &root.transform());
      picture->SetActive(false);
      bubble->spriteItem = picture->AddComponent<eng::SpriteRenderer>();
    });

    eng::Templates::Register(kTile, [](eng::GameObject&) {});

    eng::GameObject* root = eng::GameObject::Create("Whale_Song");
    root->SetActive(false);
    step = root->AddComponent<Whale_Song>();
    step->correctItems = {std::make_shared<eng::ClipAsset>()};
    step->tutorial = eng::GameObject::Create("Tutorial", &root->transform());

    eng::GameObject* mom = eng::GameObject::Create("Mom", &root->transform());
    mom->transform().set_position(kMomStart);
    // The bodies meet exactly at x -1: the mother covers -1 to 1 and the baby -2 to -1. The
    // double-hit test relies on this shared edge.
    step->characterHitRanges.emplace_back(mom->AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2}));
    eng::GameObject* grip = eng::GameObject::Create("Grip", &mom->transform());
    // The grip's radius of 1 world unit sets how close to the screen edge she may be dragged.
    grip->AddComponent<eng::CircleCollider2D>(1.0f);
    step->input = grip->AddComponent<nautilo::UserInput>();
    eng::GameObject* baby = eng::GameObject::Create("Baby", &root->transform());
    baby->transform().set_position(kBabyStart);
    step->characterHitRanges.emplace_back(baby->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1}));
    step->momWhale = mom;
    step->babyWhale = baby;

    // The layers get speeds 1 to 5 in the order of the list, so bg_wave has 1 and bg_bubbles has
    // 5; later checks use these numbers.
    float speed = 1;
    for (eng::Handle<BackGroundMover>* layer :
         {&step->bg_wave, &step->bg_rock, &step->bg_ground, &step->bg_seaweeds, &step->bg_bubbles}) {
      eng::GameObject* go = eng::GameObject::Create("Layer", &root->transform());
      auto* mover = go->AddComponent<BackGroundMover>();
      // The layers must not move by themselves, or the check that the sea stands still during the
      // tutorial would mean nothing.
      mover->moveOnAwake = false;
      mover->maxMovementSpeed = speed++;
      mover->duplicateTargetObject = eng::Instantiate(*eng::Resources::Load<eng::Template>(kTile), &go->transform());
      *layer = mover;
    }

    eng::GameObject* area = eng::GameObject::Create("CreateBound", &root->transform());
    // New bubbles appear within x 4 to 6, clear of both whales at their starting places.
    area->transform().set_position({5, 0, 0});
    step->objCreateBound = area->AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 6});
    auto* controller =
        eng::GameObject::Create("Bubbles", &root->transform())->AddComponent<nautilo::InteractableObjectController>();
    controller->SetInteractableObject(eng::Templates::Prototype(kBubble)->GetComponent<InteractableObject>());
    controller->genTime = 1000;  // the tests spawn their own
    controller->lifeTime = 0;
    step->interactableController = controller;

    step->complete = [this] { ++completes; };
    root->SetActive(true);
    Frames(1);
  }
  // The step and its children, the spawner included, are destroyed at once while the templates
  // they came from are still registered.
  ~WhaleSongTest() override {
    eng::World::Current().DestroyNow(&step->gameObject());
    eng::Templates::Unregister(kBubble);
    eng::Templates::Unregister(kTile);
  }

  // Pressing the mother where she stands ends the tutorial. The release gets a frame of its own,
  // so no drag is left over when the test goes on.
  void StartRun() {
    app().PressWorld(kMomStart.xy());
    Frames(1);
    app().ReleaseWorld(kMomStart.xy());
    Frames(1);
  }
  // A bubble of the given kind, put at `at` (world).
  InteractableObject* Bubble(bool correct, eng::Vec2 at) {
    InteractableObject* b = step->interactableController->CreateNewObject(step->interactableController->prefab.get());
    // The game has already picked a kind at random; overwriting the flag decides the score but
    // leaves the look as drawn, so tests of the look do not use this helper.
    b->isCorrect = correct;
    b->transform().set_position(eng::Vec3(at, 0));
    return b;
  }
  eng::Vec3 MomAt() const { return step->momWhale->transform().position(); }
  eng::Vec3 BabyAt() const { return step->babyWhale->transform().position(); }
  // Gives null both for no popup and for several, so a non-null result also proves there is just
  // one.
  nautilo::Popup_Score* ScorePopup() {
    auto popups = eng::FindObjectsOfType<nautilo::Popup_Score>();
    return popups.size() == 1 ? popups.front() : nullptr;
  }
  // Runs the rest of the run and the second before the popup.
  void RunToPopup() {
    // Turns the seconds left into frames: with 38.5 s on the timer that is 1155 frames, plus 2 to
    // get safely past the end. The 31 frames after that cover the second before the popup.
    Frames(static_cast<int>(step->gameTimer->CurTime * 30) + 2);
    Frames(31);
  }

  Whale_Song* step = nullptr;
  int completes = 0;
};

TEST_F(WhaleSongTest, TheTutorialHoldsTheSeaStillUntilTheFirstPressOnTheMother) {
  EXPECT_TRUE(step->isTutorial);
  EXPECT_TRUE(step->tutorial->activeSelf());
  EXPECT_EQ(played["narr_movethewhale"], 1);
  Frames(60);
  EXPECT_FALSE(step->gameTimer->IsRunning);
  EXPECT_EQ(step->bg_wave->currentMovementSpeed, 0);
  EXPECT_EQ(played["ocean"], 0);
  StartRun();
  EXPECT_FALSE(step->isTutorial);
  EXPECT_FALSE(step->tutorial->activeSelf());
  EXPECT_TRUE(step->gameTimer->IsRunning);
  EXPECT_TRUE(step->interactableController->IsPlaying());
  EXPECT_EQ(step->bg_wave->currentMovementSpeed, 1);
  EXPECT_EQ(step->bg_bubbles->currentMovementSpeed, 5);
  EXPECT_EQ(played["ocean"], 1);
  // 150 frames are 5 s, one full interval after the first play.
  Frames(150);
  EXPECT_EQ(played["ocean"], 2);  // every 5 seconds
}

struct ScoreCase {
  int before;
  bool correct;
  int after;
  const char* sound;
};

class WhaleSongScoreTest : public WhaleSongTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(WhaleSongScoreTest, ABubbleTouchingAWhaleScoresAndBadOnesNeverGoBelowZero) {
  const ScoreCase c = GetParam();
  StartRun();
  step->currentPopBubbleCount = c.before;
  // Held by handle and not by pointer, because the bubble is destroyed when it pops and the test
  // then asks whether it is gone.
  eng::Handle<InteractableObject> bubble = Bubble(c.correct, {5, 3});  // in the sea, away from both
  Frames(2);
  EXPECT_EQ(step->currentPopBubbleCount, c.before);
  // The 1 x 1 bubble now covers x 0 to 1, inside the mother's -1 to 1 and clear of the baby, which
  // ends at -1.
  bubble->transform().set_position({0.5f, 0.5f, 0});  // on the mother only
  Frames(1);
  EXPECT_EQ(step->currentPopBubbleCount, c.after);
  EXPECT_EQ(played[c.sound], 1);
  EXPECT_FALSE(bubble.get());
  EXPECT_EQ(eng::FindObjectsOfType<nautilo::Sign>().size(), c.correct ? 0u : 1u);
}

// The middle case is the floor: a bad bubble at 0 leaves 0. The last shows that a bad one
// otherwise takes off a point, from 5 to 4.
INSTANTIATE_TEST_SUITE_P(Cases, WhaleSongScoreTest,
                         ::testing::Values(ScoreCase{3, true, 4, "bubble"}, ScoreCase{0, false, 0, "wrong"},
                                           ScoreCase{5, false, 4, "wrong"}));

// Unset one by one, each binding a run needs joins the list the scene
// refuses to start on; the ones for show never do.
TEST_F(WhaleSongTest, ItNamesEveryBindingARunCannotDoWithout) {
  // These two are cleared first and never listed as expected. The helper begins by requiring an
  // empty list, which proves that the step can do without them.
  step->tutorial = {};
  step->bg_wave = {};
  // The last entry keeps two slots in characterHitRanges but empties both, so a list of the right
  // length with nothing in it must count as missing as well.
  ExpectEachBindingNamed(*step, {
                                    {"input", [&] { step->input = {}; }},
                                    {"momWhale", [&] { step->momWhale = {}; }},
                                    {"babyWhale", [&] { step->babyWhale = {}; }},
                                    {"interactableController", [&] { step->interactableController = {}; }},
                                    {"objCreateBound", [&] { step->objCreateBound = {}; }},
                                    {"bg_bubbles", [&] { step->bg_bubbles = {}; }},
                                    {"characterHitRanges", [&] { step->characterHitRanges.assign(2, {}); }},
                                });
}

TEST_F(WhaleSongTest, ABubbleOverBothWhalesPopsOnce) {
  StartRun();
  step->currentPopBubbleCount = 5;
  // Mother's body spans x -1..1, the baby's -2..-1: a bubble at x -1 meets both.
  eng::Handle<InteractableObject> good = Bubble(true, {-1, 0});
  Frames(1);
  // One point and not two, although the bubble meets both bodies in the same frame. The bad one
  // below likewise takes off a single point, from 6 back to 5.
  EXPECT_EQ(step->currentPopBubbleCount, 6);
  eng::Handle<InteractableObject> bad = Bubble(false, {-1, 0});
  Frames(1);
  EXPECT_EQ(step->currentPopBubbleCount, 5);
  EXPECT_EQ(played["bubble"], 1);
  EXPECT_EQ(played["wrong"], 1);
  EXPECT_FALSE(good.get());
  EXPECT_FALSE(bad.get());
}

TEST_F(WhaleSongTest, FourFifthsOfTheBubblesAreGoodAndTheBadOnesAreDark) {
  StartRun();
  int good = 0;
  // About 240 good ones are expected out of 300, and the limits of 210 and 270 leave room for
  // chance. The base fixture seeds the generator, so the result repeats.
  const int n = 300;
  for (int i = 0; i < n; ++i) {
    InteractableObject* b = step->interactableController->CreateNewObject(step->interactableController->prefab.get());
    auto* item = b->GetComponent<BubbleWithItem>();
    EXPECT_EQ(&b->transform().parent()->gameObject(), &step->bg_bubbles->gameObject());  // rides the bubble layer
    if (b->isCorrect) {
      ++good;
      EXPECT_TRUE(item->swfItem->gameObject().activeSelf());
      EXPECT_EQ(item->bubble->tint(), eng::Color::White());
    } else {
      EXPECT_FALSE(item->swfItem->gameObject().activeSelf());
      EXPECT_EQ(item->bubble->tint(), eng::Color::Black());
    }
  }
  EXPECT_GT(good, n * 7 / 10);
  EXPECT_LT(good, n * 9 / 10);
}

TEST(WhaleSongStars, ScoresGiveOneTwoOrThreeStars) {
  // The pairs 69 and 70, 129 and 130 sit on either side of the two thresholds.
  for (auto [score, stars] : std::vector<std::pair<int, int>>{{0, 1}, {69, 1}, {70, 2}, {129, 2}, {130, 3}})
    EXPECT_EQ(Whale_Song::StarsFor(score), stars) << score;
}

TEST_F(WhaleSongTest, TheGripStopsItsOwnRadiusFromTheEdgeAndOnlyTheDraggingFingerDrags) {
  StartRun();
  // 1280 x 720 at half-height 5: 72 pixels a world unit, the grip's radius.
  EXPECT_EQ(step->safetyRect, eng::Rect(72, 72, 1280 - 144, 720 - 144));
  app().PressWorld({0.5f, 0});  // off-centre: she keeps that offset
  Frames(2);                    // the step reads the pointer before this frame's input arrives
  app().MoveWorld({4.5f, 2});
  Frames(2);
  // The press was 0.5 right of her centre, so a finger at x 4.5 puts her at 4.
  EXPECT_NEAR(MomAt().x, 4, 1e-3);
  EXPECT_NEAR(MomAt().y, 2, 1e-3);
  app().MoveWorld({9, 2});  // she would reach x 8.5, past 8.89 - 1
  Frames(2);
  // A move outside the limit is dropped whole. She stays at 4 and is not pushed up against the
  // edge at about 7.89.
  EXPECT_NEAR(MomAt().x, 4, 1e-3);
  app().MoveWorld({6.5f, 0});  // back inside: the drag goes on
  Frames(2);
  EXPECT_NEAR(MomAt().x, 6, 1e-3);
  // A second finger on the grip takes nothing over, and its release ends nothing.
  app().PressWorld({6, 0}, 1);
  Frames(2);
  app().ReleaseWorld({6, 0}, 1);
  Frames(2);
  // The first finger still leads: from 5.5, less the offset of 0.5, she goes to x 5.
  app().MoveWorld({5.5f, 1});
  Frames(2);
  EXPECT_NEAR(MomAt().x, 5, 1e-3);
  EXPECT_NEAR(MomAt().y, 1, 1e-3);
  app().ReleaseWorld({5.5f, 1});
  Frames(2);
  EXPECT_FALSE(step->currentDragPointer);
  EXPECT_NEAR(MomAt().x, 5, 1e-3);
}

TEST_F(WhaleSongTest, TheBabyClosesEightPercentOfTheWayEachFrame) {
  StartRun();
  app().PressWorld({0, 0});
  Frames(1);
  app().MoveWorld({3, 0});
  Frames(1);
  app().ReleaseWorld({3, 0});
  Frames(1);
  // The target is the mother's place plus the starting offset of -1.5, so the baby trails her
  // instead of swimming into her.
  const eng::Vec3 target = MomAt() + (kBabyStart - kMomStart);
  const float gap = target.x - BabyAt().x;
  // Guards the next check: with hardly any gap left, a baby that did not follow at all could pass
  // within the tolerance.
  ASSERT_GT(gap, 1.0f);
  Frames(1);
  EXPECT_NEAR(target.x - BabyAt().x, gap * (1 - Whale_Song::BABY_INTERPOLATE_SPEED), 1e-3);
  // After 150 frames at 0.92 each, far less than a thousandth of the gap remains.
  Frames(150);
  EXPECT_NEAR(BabyAt().x, target.x, 1e-2);
  EXPECT_NEAR(BabyAt().y, target.y, 1e-2);
}

TEST_F(WhaleSongTest, TheSeaSpeedsUpAt40And20SecondsLeftAndTheTimerSoundsFrom10) {
  StartRun();
  // In this 60 s run, 19 s played leave 41, just before the first speed-up. The later stops fall
  // at 39, 19 and 9 s left, each about a second past a mark.
  Frames(19 * 30);
  EXPECT_FLOAT_EQ(step->bg_wave->maxMovementSpeed, 1);
  Frames(2 * 30);
  EXPECT_FLOAT_EQ(step->bg_wave->maxMovementSpeed, 1.2f);
  EXPECT_FLOAT_EQ(step->bg_bubbles->maxMovementSpeed, 6);
  Frames(20 * 30);
  // The second speed-up builds on the first, 1.2 * 1.2, and not on the stored speed.
  EXPECT_FLOAT_EQ(step->bg_wave->maxMovementSpeed, 1.44f);
  EXPECT_EQ(played["timer"], 0);
  Frames(10 * 30);
  EXPECT_EQ(played["timer"], 1);
}

TEST_F(WhaleSongTest, WithoutTheScorePopupTheStepStillGoesOn) {
  // The fixture registers the popup templates again for the next test.
  eng::Templates::Unregister(nautilo::PopupController::TemplatePath(nautilo::EPopupModel::ScoreAgain));
  StartRun();
  // The run ends by its own timer here, so this covers the real path to a popup that cannot be
  // built.
  RunToPopup();
  EXPECT_EQ(ScorePopup(), nullptr);
  EXPECT_EQ(completes, 1) << "the child is not left on a finished run";
}

TEST_F(WhaleSongTest, AgainStartsAFreshRunWithOneOceanRepetition) {
  StartRun();
  // The finger is pressed and moved but not lifted, so the run ends in the middle of a drag, and
  // that drag must be dropped.
  app().PressWorld({0, 0});
  Frames(1);
  app().MoveWorld({2, 1});
  Frames(1);
  // 130 is the lowest score worth three stars, so the third star below also tests that limit.
  step->currentPopBubbleCount = 130;
  RunToPopup();
  EXPECT_TRUE(step->IsComplete());
  EXPECT_FALSE(step->IsLoopSoundRunning());
  EXPECT_FALSE(step->currentDragPointer);  // the finger still down drags nothing
  EXPECT_EQ(played["haha"], 1);
  EXPECT_EQ(played["complete"], 1);
  nautilo::Popup_Score* popup = ScorePopup();
  ASSERT_NE(popup, nullptr) << logs().Dump();
  EXPECT_EQ(popup->scoreText->text(), "130");
  EXPECT_TRUE(popup->stars[2]->activeSelf());
  EXPECT_EQ(completes, 0);

  // The click happens inside a frame's Update, as a real one would, and the new run begins from
  // there.
  InNextFrame([&] { popup->ClickButton(1); });
  app().ReleaseWorld({2, 1});
  // Both whales must be back at their starts, although the old finger was lifted only after the
  // new run began.
  EXPECT_NEAR(MomAt().x, kMomStart.x, 1e-3);
  EXPECT_NEAR(MomAt().y, kMomStart.y, 1e-3);
  EXPECT_NEAR(BabyAt().x, kBabyStart.x, 1e-3);
  Frames(31);
  EXPECT_FALSE(step->IsComplete());
  EXPECT_EQ(step->currentPopBubbleCount, 0);
  EXPECT_TRUE(step->gameTimer->IsRunning);
  EXPECT_FLOAT_EQ(step->bg_wave->maxMovementSpeed, 1);  // the stored speeds again
  EXPECT_TRUE(step->input->enabled());
  // The new run's play at 0 s is already in this number, so only those at 5 and 10 s are still to
  // come. An old repetition left running would push the difference above 2.
  const int before = played["ocean"];
  Frames(10 * 30 + 1);  // plays at 0, 5 and 10 s of the new run
  EXPECT_EQ(played["ocean"] - before, 2);
  EXPECT_EQ(completes, 0);

  RunToPopup();
  popup = ScorePopup();
  ASSERT_NE(popup, nullptr);
  // The score is shown with three digits, so an untouched run reads 000, and it still earns the
  // first star.
  EXPECT_EQ(popup->scoreText->text(), "000");
  EXPECT_TRUE(popup->stars[0]->activeSelf());
  EXPECT_FALSE(popup->stars[1]->activeSelf());
  InNextFrame([&] { popup->ClickButton(0); });
  EXPECT_EQ(completes, 1);
  // One touch sound for each of the two button clicks.
  EXPECT_EQ(played["touch"], 2);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(WhaleSongTest, DisablingTheStepStopsTheOceanRepetition) {
  StartRun();
  EXPECT_TRUE(step->IsLoopSoundRunning());
  step->set_enabled(false);
  EXPECT_FALSE(step->IsLoopSoundRunning());
  const int before = played["ocean"];
  // 300 frames are 10 s, time for two more plays if the repetition were still running.
  Frames(300);
  EXPECT_EQ(played["ocean"], before);
}

}  // namespace
}  // namespace whale_test
