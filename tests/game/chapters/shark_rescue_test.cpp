// Shark_Rescue: the tutorial's full school, what a rescue does (and that a
// rescued fish never counts again), the crossing cycle (its timings, speeds,
// heights and narration), refills, the run's end cancelling a pause, the
// stars, and the popup: "again" puts the shark back, "go on" completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/time.h"
#include "eng/scene/templates.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "game/chapters/shark/bubble_with_item.h"
#include "game/chapters/shark/shark_fish.h"
#include "game/chapters/shark/shark_fishing.h"
#include "game/chapters/shark/shark_rescue.h"
#include "game/chapters/shark/shark_teeth.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/presentation/character_movement.h"
#include "game/ui/popup_score.h"
#include "whale_fixture.h"

namespace whale_test {
namespace {

using nautilo::BubbleWithItem;
using nautilo::CharacterMovement;
using nautilo::InteractableObject;
using nautilo::Shark_Rescue;
using nautilo::SharkFish;
using Dir = Shark_Rescue::EDirection;
using State = CharacterMovement::ECharacterMovementState;

// Plays Shark_Rescue on a scene built from two registered templates, one for the fish and one for
// the bubble that carries a rescued fish off. Most tests skip the tapping: StartRun hands a fish
// straight to OnFishTouched, which ends the tutorial and starts the timer, and RunToArrival then
// steps frames until the school stands still. From there the tests count frames against the pause
// between crossings, or set gameTimer->CurTime to bring the end of the run close. `played`,
// `created` and `completes` collect what the step did, and `created` is set back to 0 before a
// refill is measured.
constexpr const char* kFish = "Test/SharkFish";
constexpr const char* kBubble = "Test/SharkBubble";

// The constructor leaves the step one frame into its tutorial with a full school. The root is
// inactive while the references are filled in, and the templates must be registered before their
// prototypes are fetched for the controller and bubblePrefab.
class SharkRescueTest : public WhaleTest {
protected:
  SharkRescueTest() {
    AddAudio({"narr_help_fish", "timer", "common_touch", "fish", "humm", "pass", "narr_shark_stop1", "narr_shark_stop2",
              "narr_shark_stop3", "narr_shark_stop4", "narr_shark_stop5", "done", "complete", "touch"});
    eng::Templates::Register(kFish, [](eng::GameObject& root) {
      root.AddComponent<eng::BoxCollider2D>(eng::Vec2{0.6f, 0.6f});
      root.AddComponent<InteractableObject>();
      root.AddComponent<eng::VectorClip>();
      root.AddComponent<nautilo::UserInput>();
      root.AddComponent<SharkFish>();
    });
    eng::Templates::Register(kBubble, [](eng::GameObject& root) {
      auto* bubble = root.AddComponent<BubbleWithItem>();
      eng::GameObject* clip = eng::GameObject::Create("bubble", &root.transform());
      bubble->bubble = clip->AddComponent<eng::VectorClip>();
      clip->AddComponent<eng::VectorClipController>();
    });

    eng::GameObject* root = eng::GameObject::Create("Shark_Rescue");
    root->SetActive(false);
    step = root->AddComponent<Shark_Rescue>();
    // The two lists run in parallel: index k is one kind of fish, frightened in the first list and
    // calm in the second. Separate assets let a test tell the kinds apart by pointer.
    for (int i = 0; i < 4; ++i) {
      step->fishSurprisedAssets.push_back(std::make_shared<eng::ClipAsset>());
      step->fishIdleAssets.push_back(std::make_shared<eng::ClipAsset>());
    }
    eng::GameObject* field = eng::GameObject::Create("PlayField", &root->transform());
    // Large enough to lie under the whole school, so a press on a fish reaches the play field as
    // well and sounds "common_touch".
    field->AddComponent<eng::BoxCollider2D>(eng::Vec2{40, 20});
    step->screenInput = field->AddComponent<nautilo::UserInput>();
    auto* controller =
        eng::GameObject::Create("Fish", &root->transform())->AddComponent<nautilo::InteractableObjectController>();
    controller->SetInteractableObject(eng::Templates::Prototype(kFish)->GetComponent<InteractableObject>());
    controller->lifeTime = 0;
    step->interactableController = controller;
    step->bubblePrefab = eng::Templates::Prototype(kBubble)->GetComponent<BubbleWithItem>();

    eng::GameObject* characters = eng::GameObject::Create("Characters", &root->transform());
    step->characters = characters;
    eng::GameObject* school = eng::GameObject::Create("School", &characters->transform());
    school->AddComponent<eng::BoxCollider2D>(eng::Vec2{4, 2});
    step->fish = school->AddComponent<CharacterMovement>();
    eng::GameObject* sharkGo = eng::GameObject::Create("Shark", &characters->transform());
    sharkGo->transform().set_localPosition(Shark_Rescue::SHARK_START_POSITION);
    step->shark = sharkGo->AddComponent<CharacterMovement>();
    eng::GameObject::Create("SharkClip", &sharkGo->transform())->AddComponent<eng::VectorClipController>();
    step->tutorial = eng::GameObject::Create("Tutorial", &root->transform());
    // Walks over the addresses of the two fields, so that the same code builds an object and
    // stores it in the step.
    for (auto* end : {&step->endBubble, &step->endShark}) {
      eng::GameObject* go = eng::GameObject::Create("End", &root->transform());
      go->AddComponent<eng::VectorClip>();
      go->AddComponent<eng::VectorClipController>();
      go->SetActive(false);
      *end = go;
    }
    // Subscribed before Activate, so the first fill of the school is counted too; tests that
    // measure a refill reset the counter first.
    controller->onObjCreated.Add([this](InteractableObject&) { ++created; });
    step->complete = [this] { ++completes; };
    step->Activate();
    Frames(1);
  }
  ~SharkRescueTest() override {
    // The step goes while its templates are still registered and while `created` and `completes`,
    // which its callbacks write to, still exist. Left to the base destructor, those members would
    // be gone already.
    eng::World::Current().DestroyNow(&step->gameObject());
    eng::Templates::Unregister(kFish);
    eng::Templates::Unregister(kBubble);
  }

  CharacterMovement& School() const { return *step->fish; }
  CharacterMovement& Shark() const { return *step->shark; }
  // A snapshot of raw pointers, leaving out handles whose object is gone. Fetch it again after a
  // rescue, since a rescued fish leaves activeObjects, and check for empty before calling front()
  // where the school may have run out.
  std::vector<InteractableObject*> LiveFish() const {
    std::vector<InteractableObject*> live;
    for (const auto& h : step->interactableController->activeObjects)
      if (InteractableObject* f = h.get()) live.push_back(f);
    return live;
  }
  // The first fish, moved clear of the others (within the school), tapped.
  InteractableObject* TapALoneFish() {
    InteractableObject* f = LiveFish().front();
    f->transform().set_position(School().transform().position() + eng::Vec3{0, 4, 0});
    Frames(1);
    // The position is read again after the frame, so the tap lands where the fish is now.
    app().TapWorld(f->transform().position().xy());
    return f;
  }
  // The run, started by a rescue.
  void StartRun() {
    // Bypasses the input, so no press is sounded, but it counts as a rescue: a test that calls
    // this starts with catchFishCount at 1.
    step->OnFishTouched(*LiveFish().front());
    // A fatal failure here leaves this helper only; the calling test carries on.
    ASSERT_TRUE(step->gameTimer->IsRunning);
  }
  // Runs until the school has finished its crossing; the frames taken.
  int RunToArrival() {
    int frames = 0;
    // Lets the school leave Idle first, since a school still at rest would end the loop at once.
    // These two frames are not in the returned count.
    Frames(2);
    // The limit of 400 frames, about 13 s, turns a school that never arrives into a failed check
    // instead of a hang.
    while (School().curState() != State::Idle && frames < 400) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  // The random lines after crossings played so far.
  int StopLines() {
    int n = 0;
    for (int i : {1, 3, 4, 5}) n += played["narr_shark_stop" + std::to_string(i)];
    return n;
  }
  // Rounds to the nearest frame, as the cast alone would cut off: 1.9 s is 57 frames, and 1.84 s,
  // or 55.2 frames, becomes 55.
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
  nautilo::Popup_Score* ScorePopup() {
    auto popups = eng::FindObjectsOfType<nautilo::Popup_Score>();
    // Null for no popup and also for more than one, so a test that asks for a popup fails on a
    // doubled one too.
    return popups.size() == 1 ? popups.front() : nullptr;
  }

  Shark_Rescue* step = nullptr;
  int created = 0;
  int completes = 0;
};

TEST_F(SharkRescueTest, TheTutorialWaitsWithAFullSchoolOfFrightenedFish) {
  EXPECT_TRUE(step->isTutorial);
  EXPECT_TRUE(step->tutorial->activeSelf());
  EXPECT_EQ(played["narr_help_fish"], 1);
  const std::vector<InteractableObject*> fish = LiveFish();
  ASSERT_EQ(fish.size(), 15u);
  for (InteractableObject* f : fish) {
    // As children of the school the fish are carried along by its movement.
    EXPECT_EQ(f->transform().parent(), &School().transform());
    const auto& looks = step->fishSurprisedAssets;
    EXPECT_NE(std::find(looks.begin(), looks.end(), f->GetComponent<eng::VectorClip>()->clip()), looks.end());
  }
  // Three seconds, the time a whole first crossing would take.
  Frames(90);
  EXPECT_EQ(School().transform().position(), eng::Vec3(0, 0, 0)) << "the school waits for the first tap";
  EXPECT_FALSE(step->gameTimer->IsRunning);
  EXPECT_EQ(played["timer"], 0);
}

// A rescued fish kept its tap: a second tap while it rose counted again and
// moved it into a second bubble, the first rising on empty.
TEST_F(SharkRescueTest, ATapRescuesAFishIntoARisingBubbleOnceAndOnlyOnce) {
  InteractableObject* f = TapALoneFish();
  EXPECT_FALSE(step->isTutorial) << "the first rescue ends the tutorial and counts";
  EXPECT_TRUE(step->gameTimer->IsRunning);
  EXPECT_EQ(step->catchFishCount, 1);
  EXPECT_EQ(played["fish"], 1);
  EXPECT_EQ(played["common_touch"], 1) << "the play field sounds under every press";
  EXPECT_EQ(LiveFish().size(), 14u);
  // The rescue moves the fish from the school to the bubble, so its parent now tells which bubble
  // holds it.
  auto* bubble = f->transform().parent()->gameObject().GetComponent<BubbleWithItem>();
  ASSERT_NE(bubble, nullptr);
  const auto& calm = step->fishIdleAssets;
  EXPECT_NE(std::find(calm.begin(), calm.end(), f->GetComponent<eng::VectorClip>()->clip()), calm.end());

  // The fish is destroyed later in this test; the handle then gives null, where `f` would dangle.
  const eng::Handle<InteractableObject> rescued(f);
  Frames(3);
  app().TapWorld(f->transform().position().xy());
  EXPECT_EQ(step->catchFishCount, 1) << "a rising fish is rescued already";
  EXPECT_EQ(f->transform().parent(), &bubble->transform());
  EXPECT_EQ(eng::FindObjectsOfType<BubbleWithItem>().size(), 1u);
  // The second press did arrive, so the unchanged count is not the result of a tap that went
  // nowhere.
  EXPECT_EQ(played["common_touch"], 2);

  // 5 / 2.34 s up to y 10, then gone with its fish.
  const float rise = Shark_Rescue::FISH_MOVE_SPEED / Shark_Rescue::FISH_UP_SPEED_RATE;
  // The rise takes 5 / 2.34 = 2.14 s. The frames already spent plus 1.84 s stop just short of
  // that, and 0.4 s more goes past it.
  Seconds(rise - 0.3f);
  EXPECT_TRUE(rescued.get());
  Seconds(0.4f);
  EXPECT_FALSE(rescued.get());
  EXPECT_TRUE(eng::FindObjectsOfType<BubbleWithItem>().empty());
}

TEST_F(SharkRescueTest, EachKindTakesItsCalmLookAtItsScale) {
  StartRun();
  const float scales[4] = {0.42f, 0.31f, 0.42f, 0.45f};
  for (size_t kind = 0; kind < 4; ++kind) {
    InteractableObject* f = LiveFish().front();
    auto* clip = f->GetComponent<eng::VectorClip>();
    // Sets the look by hand, whatever kind the fish was created as, so the calm clip and the scale
    // can be checked against a known index.
    clip->set_clip(step->fishSurprisedAssets[kind]);
    step->OnFishTouched(*f);
    EXPECT_EQ(clip->clip(), step->fishIdleAssets[kind]) << kind;
    EXPECT_FLOAT_EQ(f->transform().localScale().y, scales[kind]) << kind;
  }
}

TEST_F(SharkRescueTest, ACrossingIsFollowedByTheHumTheRefillAndTheWayBackAtANewHeightAndSpeed) {
  StartRun();
  EXPECT_FLOAT_EQ(School().movementSpeed, Shark_Rescue::FISH_MOVE_SPEED) << "the first crossing at the scene's speed";
  // StartRun rescued the first, so two more make the three that the refill has to replace.
  for (int i = 0; i < 2; ++i) step->OnFishTouched(*LiveFish().front());  // three rescued in all
  created = 0;
  const int frames = RunToArrival();
  // The allowance of 0.2 s, or six frames, covers the two frames RunToArrival does not count.
  EXPECT_NEAR(frames * kFrame, 3.0f, 0.2f) << "15 units at 5 a second";
  EXPECT_NEAR(School().transform().position().x, -Shark_Rescue::FISH_DESTINATION_X, 0.2f);

  // Frames since the arrival add up: 21 with no hum, 27 with it, 51 with no "pass", 57 with it.
  // That places the hum between 0.7 and 0.9 s and the start back between 1.7 and 1.9 s.
  Frames(21);  // 0.7 s
  EXPECT_EQ(played["humm"], 0);
  Frames(6);
  EXPECT_EQ(played["humm"], 1);
  EXPECT_EQ(played["pass"], 0);
  Frames(24);  // 1.7 s
  EXPECT_EQ(played["pass"], 0);
  EXPECT_EQ(created, 0);
  Frames(6);  // 1.9 s
  EXPECT_EQ(played["pass"], 1);
  EXPECT_EQ(StopLines(), 1);
  EXPECT_EQ(created, 3) << "the three rescued fish are replaced, no more";
  EXPECT_EQ(LiveFish().size(), 15u);
  // Names the end where the school is, not where it is heading: it arrived on the left and now
  // swims right.
  EXPECT_EQ(step->currentLocatedDirection, Dir::Left);

  // Back the other way: mirrored, the shark 8 behind at the school's height.
  const eng::Vec3 school = School().transform().position();
  const eng::Vec3 shark = Shark().transform().position();
  EXPECT_GE(school.y, Shark_Rescue::MIN_HEIGHT);
  EXPECT_LE(school.y, Shark_Rescue::MAX_HEIGHT);
  EXPECT_FLOAT_EQ(shark.y, school.y);
  // Still close to -15, as the way back began only a few frames ago.
  EXPECT_LT(school.x, -14.0f);
  // Moving right, "behind" means a smaller x, so the difference is positive; it would be negative
  // on a crossing to the left.
  EXPECT_NEAR(school.x - shark.x, 8.0f, 0.5f);
  EXPECT_EQ(School().transform().localScale().x, -1);
  EXPECT_EQ(Shark().transform().localScale().x, -1);
  EXPECT_FLOAT_EQ(School().destination().x, Shark_Rescue::FISH_DESTINATION_X);
  EXPECT_FLOAT_EQ(Shark().destination().x, Shark_Rescue::SHARK_DESTINATION_X);
  const float speed = School().movementSpeed;
  // A new crossing is between 1.2 and 1.7 times the base speed of 5, so from 6 to 8.5 units a
  // second; the 1e-4 is for float rounding.
  EXPECT_GE(speed, 1.2f * 5 - 1e-4f);
  EXPECT_LE(speed, 1.7f * 5 + 1e-4f);
  // Both must share one speed, or the gap of 8 would grow or close on the way.
  EXPECT_FLOAT_EQ(Shark().movementSpeed, speed);
  for (auto* mover : {&School(), &Shark()})
    for (auto* clip : mover->gameObject().GetComponentsInChildren<eng::VectorClipController>(true))
      EXPECT_FLOAT_EQ(clip->playbackRate(), speed / 5) << "the clips swim at the crossing's rate";

  // The random line came at most five frames before this point, so 54 more make 59 at most, under
  // the 60 of 2 s. The nine after them bring it to 63 or more.
  Frames(54);  // 1.8 s after the random line
  EXPECT_EQ(played["narr_shark_stop2"], 0);
  Frames(9);
  EXPECT_EQ(played["narr_shark_stop2"], 1) << "2 s after the random line";

  // The next crossing ends on the right and starts back from there.
  RunToArrival();
  // Rounds to 56 frames, past the pause, so the school has already been sent back.
  Seconds(1.85f);
  EXPECT_EQ(step->currentLocatedDirection, Dir::Right);
  EXPECT_GT(School().transform().position().x, 14.0f);
  EXPECT_EQ(School().transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(School().destination().x, -Shark_Rescue::FISH_DESTINATION_X);
  EXPECT_EQ(StopLines(), 2);
}

// At 0.28 units a frame the school stepped across x = -15 and back for ever
// (15 is 53 steps and 0.16): no arrival, no next crossing.
TEST_F(SharkRescueTest, AFastCrossingStillArrivesAndTheNextOneComes) {
  // Set before the run because the first crossing keeps the speed it finds. 8.4 lies within the 6
  // to 8.5 that later crossings may draw.
  School().movementSpeed = 8.4f;
  Shark().movementSpeed = 8.4f;
  StartRun();
  const int frames = RunToArrival();
  // 15 / 0.28 is 53.6, so the 54th step arrives. A school that missed its mark would use up the
  // 400 frames of RunToArrival.
  EXPECT_LT(frames, 60);
  // Compared as equal, not near: the last step has to end on the destination itself, though only
  // 0.16 of its 0.28 units are left.
  EXPECT_FLOAT_EQ(School().transform().position().x, -Shark_Rescue::FISH_DESTINATION_X);
  Seconds(1.9f);
  EXPECT_EQ(played["pass"], 1);
  EXPECT_EQ(step->currentLocatedDirection, Dir::Left);
}

TEST_F(SharkRescueTest, TheRandomStopLineIsNeverTheSecondAndNeverRepeats) {
  std::set<int> seen;
  // Matches no index, so the first draw is free; from then on a draw is compared with the one
  // before it.
  int last = -1;
  for (int i = 0; i < 300; ++i) {
    const int index = step->GetRandomSharkSoundIndex();
    EXPECT_NE(index, 2);
    EXPECT_NE(index, last);
    EXPECT_GE(index, 1);
    EXPECT_LE(index, 5);
    seen.insert(index);
    last = index;
  }
  // The bounds above would also hold for a choice stuck on two lines; the set shows that all four
  // turn up.
  EXPECT_EQ(seen, (std::set<int>{1, 3, 4, 5}));
}

TEST_F(SharkRescueTest, OtherDirectionSwapsAndRefusesAnythingElse) {
  EXPECT_EQ(Shark_Rescue::GetOtherDirection(Dir::Left), Dir::Right);
  EXPECT_EQ(Shark_Rescue::GetOtherDirection(Dir::Right), Dir::Left);
  // The cast makes a value that is neither direction, which must throw rather than fall through to
  // one of the two.
  EXPECT_THROW(Shark_Rescue::GetOtherDirection(static_cast<Dir>(2)), eng::ArgumentError);
}

TEST_F(SharkRescueTest, TheEndOfARunInAPauseCancelsThePause) {
  StartRun();
  RunToArrival();
  // CurTime is the time left. With 1.2 s to go at the arrival, the end falls after the hum, heard
  // by 0.9 s, and before the start back at about 1.8 s.
  step->gameTimer->CurTime = 1.2f;  // the run ends inside the pause, after the hum
  // Leaves a gap in the school, so a refill would have something to create and `created` staying
  // at 0 means it was cancelled.
  step->OnFishTouched(*LiveFish().front());
  created = 0;
  Seconds(4.5f);
  EXPECT_TRUE(step->IsComplete());
  EXPECT_EQ(played["humm"], 1);
  EXPECT_EQ(played["pass"], 0);
  EXPECT_EQ(StopLines(), 0);
  EXPECT_EQ(played["narr_shark_stop2"], 0);
  EXPECT_EQ(created, 0) << "no refill after the end";
  EXPECT_FALSE(step->characters->activeSelf());
  EXPECT_TRUE(LiveFish().empty()) << "the school fades out";
  const int before = step->catchFishCount;
  EXPECT_EQ(completes, 0) << "the end of a run is not the end of the step";
  // The school is empty by now, so a new fish is made by hand to offer the finished run something
  // to rescue.
  InteractableObject* late = step->interactableController->CreateNewObject(step->interactableController->prefab.get());
  step->OnFishTouched(*late);
  EXPECT_EQ(step->catchFishCount, before) << "no rescue after the end";
}

// A builder that forgets a reference gets a scene that refuses to start,
// naming it, not a step that waits for ever.
TEST_F(WhaleTest, UnwiredSharkStepsNameWhatTheyLack) {
  eng::GameObject* root = eng::GameObject::Create("Steps");
  // Inactive, so the steps can be asked about their bindings without starting up unwired.
  root->SetActive(false);
  std::vector<std::string> missing;
  root->AddComponent<Shark_Rescue>()->CollectMissingBindings(missing);
  EXPECT_EQ(missing.size(), 12u);
  EXPECT_NE(std::find(missing.begin(), missing.end(), "bubblePrefab"), missing.end());
  // Cleared between steps, so that a comparison sees the names from one step alone.
  missing.clear();
  root->AddComponent<nautilo::Shark_Fishing>()->CollectMissingBindings(missing);
  // Compared as a vector, so the order in which the step reports its names matters as well.
  EXPECT_EQ(missing, (std::vector<std::string>{"clickInput", "tamlo", "tutorial", "bubbleSwfClipCtrl"}));
  missing.clear();
  root->AddComponent<nautilo::Shark_Teeth>()->CollectMissingBindings(missing);
  EXPECT_EQ(missing, std::vector<std::string>{"teethGame"});
}

TEST(SharkRescueStars, OneBelow24TwoFrom24ThreeFrom60) {
  // The scores come in pairs on both sides of a threshold: 23 and 24, then 59 and 60.
  for (auto [score, stars] : std::vector<std::pair<int, int>>{{0, 1}, {23, 1}, {24, 2}, {59, 2}, {60, 3}, {99, 3}})
    EXPECT_EQ(Shark_Rescue::StarsFor(score), stars) << score;
}

// IsComplete is the run's own "over" flag; the chain's once-only guard must
// still let the popup's first button complete the step.
TEST_F(SharkRescueTest, TheEndAnimationsThenThePopupAgainPutsTheSharkBackGoOnCompletes) {
  StartRun();
  for (int i = 0; i < 23; ++i) {
    // The loop runs no frames, so nothing refills the school by itself. StartRun leaves 14 fish;
    // at i = 14 none is left, and the refill brings the school back to 15 for the last nine
    // rescues.
    if (LiveFish().empty()) step->CreateOrRefillFish();
    step->OnFishTouched(*LiveFish().front());
  }
  // One rescue from StartRun and 23 from the loop: exactly the lowest score for two stars.
  EXPECT_EQ(step->catchFishCount, 24);
  Seconds(Shark_Rescue::GAME_TIME - 50.0f);
  EXPECT_EQ(played["timer"], 0);
  // Jumps to just under the warning mark, so the next frame must sound "timer". The wait of the
  // full GAME_END_BEFORE_TIME below then uses up what is left of the run.
  step->gameTimer->CurTime = Shark_Rescue::GAME_END_BEFORE_TIME - 0.1f;
  Frames(1);
  EXPECT_EQ(played["timer"], 1);
  Seconds(Shark_Rescue::GAME_END_BEFORE_TIME);
  EXPECT_TRUE(step->IsComplete());
  EXPECT_FALSE(step->endBubble->activeSelf());
  // Counted from about the end of the run, the bubble animation and "done" are there by 1.1 s, the
  // shark by 2.3 s and the popup by 6.3 s.
  Seconds(1.1f);
  EXPECT_EQ(played["done"], 1);
  EXPECT_TRUE(step->endBubble->activeSelf());
  EXPECT_FALSE(step->endShark->activeSelf());
  Seconds(1.2f);
  EXPECT_TRUE(step->endShark->activeSelf());
  EXPECT_EQ(ScorePopup(), nullptr);
  Seconds(4.0f);
  EXPECT_EQ(played["complete"], 1);
  nautilo::Popup_Score* popup = ScorePopup();
  ASSERT_NE(popup, nullptr) << logs().Dump();
  // The stars are counted from index 0, so the second being lit and the third dark means two.
  EXPECT_TRUE(popup->stars[1]->activeSelf());
  EXPECT_FALSE(popup->stars[2]->activeSelf());

  // Button 1 is "again" and button 0 "go on". "Again" has to undo the whole end: flag, score,
  // timer, end animations, and the places of school and shark.
  InNextFrame([&] { popup->ClickButton(1); });
  EXPECT_EQ(played["touch"], 1);
  EXPECT_FALSE(step->IsComplete());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(step->catchFishCount, 0);
  EXPECT_TRUE(step->gameTimer->IsRunning);
  EXPECT_TRUE(step->characters->activeSelf());
  EXPECT_FALSE(step->endBubble->activeSelf());
  EXPECT_FALSE(step->endShark->activeSelf());
  EXPECT_EQ(Shark().transform().localPosition(), Shark_Rescue::SHARK_START_POSITION);
  EXPECT_EQ(School().transform().localPosition(), eng::Vec3(0, 0, 0));
  EXPECT_EQ(School().transform().localScale().x, 1);
  EXPECT_EQ(LiveFish().size(), 15u);
  // The school is already under way to the left, without another tutorial or first rescue to wait
  // for.
  EXPECT_FLOAT_EQ(School().destination().x, -Shark_Rescue::FISH_DESTINATION_X) << "straight into a new run";

  // A whole second run with no rescue, and then the roughly 6.3 s that its end animations take
  // before the popup.
  Seconds(Shark_Rescue::GAME_TIME + 6.5f);
  EXPECT_EQ(played["timer"], 2) << "once a run";
  popup = ScorePopup();
  ASSERT_NE(popup, nullptr);
  // The score went back to 0 and stayed there, which still earns one star.
  EXPECT_TRUE(popup->stars[0]->activeSelf());
  EXPECT_FALSE(popup->stars[1]->activeSelf());
  InNextFrame([&] { popup->ClickButton(0); });
  // The step completes here for the first time, though this is the second run to have ended.
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
}  // namespace whale_test
