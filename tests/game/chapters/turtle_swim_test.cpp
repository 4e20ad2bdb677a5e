// Turtle_Swim: lanes (a tap right of the turtle goes right, at the turtle's
// x or left goes left, none beyond the edges; taps wait for a lane change),
// the items' kinds and speeds, eating one item a frame, the trash blink and
// shake, the sea's speed-ups at 40 and 20 s left, the end, the stars, and a
// second run that starts clean even when "again" comes mid swim-off.
#include <gtest/gtest.h>

#include <cmath>

#include "content/templates/popups/popup_templates.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/render/sprite_renderer.h"
#include "eng/render/texture.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "game/chapters/turtle/turtle_swim.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/move_position.h"
#include "game/presentation/sign.h"
#include "game/presentation/timer.h"
#include "game/ui/popup_controller.h"
#include "game/ui/popup_score.h"
#include "turtle_fixture.h"

namespace turtle_test {
namespace {

using nautilo::eTurtleFishType;
using nautilo::InteractableObject;
using nautilo::InteractableObjectController;
using nautilo::Turtle_Swim;
using nautilo::TurtleFish;

constexpr const char* kItem = "Test/TurtleItem";
constexpr const char* kTile = "Test/TurtleSeaTile";
// The lane row sits at y -3, so a turtle carried off by the swim-off shows up as a y above this
// value.
constexpr float kLaneY = -3;
constexpr float kSpacing = 2.5f;
constexpr eng::Vec3 kFar{0, 40, 0};  // where spawned items meet no turtle

// The name matters more than the pixels: the item test tells large trash from small by how the
// sprite's name ends.
std::shared_ptr<eng::Sprite> Picture(const std::string& name) {
  return eng::Sprite::Create(eng::Texture::Solid(4, 4, {1, 1, 1, 1}), {0.5f, 0.5f}, 128.0f, name);
}

// Builds a complete Turtle_Swim scene by hand: five lanes, a spawner, the turtle, a tap field and
// two sea layers. Tests then either call TapAt with a world x or put items straight onto the
// turtle, step frames, and read the step's public state together with the counted sounds. Spawning
// is stopped once the run has started, so an item on screen is one the test made, unless the test
// calls Play again.
class TurtleSwimTest : public TurtleTest {
protected:
  TurtleSwimTest() {
    AddAudio({"swimming", "turtle_nubo_movelr", "timer", "move", "fish", "score", "complete"});
    // Both looks, Fish and Trash, exist on every item, and the game shows one of them per item.
    // TurtleFish is added last, when the collider, the mover and both children are already in
    // place.
    eng::Templates::Register(kItem, [](eng::GameObject& root) {
      root.AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
      root.AddComponent<InteractableObject>();
      root.AddComponent<nautilo::MovePosition>();
      eng::GameObject* fishLook = eng::GameObject::Create("Fish", &root.transform());
      eng::GameObject::Create("Clip", &fishLook->transform())->AddComponent<eng::VectorClip>();
      eng::GameObject::Create("Trash", &root.transform())->AddComponent<eng::SpriteRenderer>();
      root.AddComponent<TurtleFish>();
    });
    eng::Templates::Register(kTile, [](eng::GameObject&) {});
    eng::GameObject* spawner = eng::GameObject::Create("Items");
    // The spawner stands outside the step's root, so the destructor has to destroy it separately.
    controller = spawner->AddComponent<InteractableObjectController>();
    controller->SetInteractableObject(eng::Templates::Prototype(kItem)->GetComponent<InteractableObject>());
    controller->lifeTime = 0;

    root = eng::GameObject::Create("Turtle_Swim");
    // The root stays inactive while its bindings are filled in; the run begins only with Activate
    // at the end of the constructor.
    root->SetActive(false);
    root->AddComponent<nautilo::Timer>();
    step = root->AddComponent<Turtle_Swim>();
    step->interactableObjCtrl = controller;
    for (int i = 0; i < 5; ++i) {
      eng::GameObject* lane = eng::GameObject::Create("Lane" + std::to_string(i), &root->transform());
      // Lanes are centred on x 0: index 0 lies at -5, index 2 at 0 and index 4 at 5. Index 2 is
      // where a run puts the turtle.
      lane->transform().set_position({(i - 2) * kSpacing, kLaneY, 0});
      step->turtleLineTransforms.push_back(&lane->transform());
    }
    step->fishGenSpots.push_back(&eng::GameObject::Create("Spot", &root->transform())->transform());
    // The only spawn spot is 43 units above the lanes, so a freshly made item cannot touch the
    // turtle before a test moves it.
    step->fishGenSpots.back()->set_position(kFar);

    eng::GameObject* turtleObj = eng::GameObject::Create("Turtle", &root->transform());
    turtleObj->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
    auto* swimmer = turtleObj->AddComponent<nautilo::TurtleSwim>();
    swimmer->swfClip = eng::GameObject::Create("Body", &turtleObj->transform())->AddComponent<eng::VectorClip>();
    eng::GameObject* trail = eng::GameObject::Create("Trail", &turtleObj->transform());
    trail->AddComponent<eng::VectorClip>();
    swimmer->bubbleClip = trail->AddComponent<eng::VectorClipController>();
    // The trail starts hidden, so the lane test can tell that a tap switched it on.
    trail->SetActive(false);
    step->turtle = swimmer;

    eng::GameObject* field = eng::GameObject::Create("Field", &root->transform());
    field->AddComponent<eng::BoxCollider2D>(eng::Vec2{40, 20});
    step->userInput = field->AddComponent<nautilo::UserInput>();
    eng::GameObject* effect = eng::GameObject::Create("Eat", &root->transform());
    effect->AddComponent<eng::VectorClip>();
    step->bubblePopEffect = effect->AddComponent<eng::VectorClipController>();
    effect->SetActive(false);

    for (int i = 0; i < 2; ++i) {
      eng::GameObject* layer = eng::GameObject::Create("Layer" + std::to_string(i), &root->transform());
      eng::GameObject* strip = eng::GameObject::Create("Strip", &layer->transform());
      auto* mover = layer->AddComponent<nautilo::BackGroundMover>();
      // The tile template must be registered by now, because the layer's tile is instantiated from
      // it here.
      mover->duplicateTargetObject = eng::Instantiate(*eng::Resources::Load<eng::Template>(kTile), &strip->transform());
      mover->moveDirection = {0, -1};
      // The two layers get speeds 1 and 2. The last one matters most: items ride on it, and the
      // speed-up test follows its stored speed of 2.
      mover->maxMovementSpeed = 1.0f + static_cast<float>(i);
      step->backGroundMovers.push_back(mover);
    }
    // Three separate clip objects, so a test can recognise the third by pointer; that is the one
    // drawn with a sideways shift.
    step->fishSwfClipAssets = {std::make_shared<eng::ClipAsset>(), std::make_shared<eng::ClipAsset>(),
                               std::make_shared<eng::ClipAsset>()};
    // Two of these names stand for trash scaled to 1.4 (broom, fishing_rod) and one for trash left
    // at 1 (can), so both scales get covered.
    step->trashSprites = {Picture("Chapters/Turtle/broom"), Picture("Chapters/Turtle/can"),
                          Picture("Chapters/Turtle/fishing_rod")};
    step->complete = [this] { ++completes; };
    step->Activate();
    // One frame lets the activated run get going before the spawner is stopped; stopping it
    // earlier could be undone by the start of the run.
    Frames(1);
    controller->Stop();  // most tests place their own items
  }
  // The spawner holds the prototype's component as its prefab, so it is destroyed at once, before
  // the template behind that prototype is unregistered.
  ~TurtleSwimTest() override {
    eng::World::Current().DestroyNow(&controller->gameObject());
    eng::Templates::Unregister(kItem);
    eng::Templates::Unregister(kTile);
  }

  eng::Transform& Turtle() const { return step->turtle->transform(); }
  float X() const { return Turtle().position().x; }
  // An item made by the controller (so the game dresses it), then put at `at`.
  TurtleFish* Item(eTurtleFishType type, eng::Vec3 at) {
    // The kind is drawn at random by the game, so this keeps drawing until the wanted one comes.
    // Rejected items are destroyed on the spot and cannot meet the turtle or linger in the
    // spawner's list. With about even odds, 100 misses in a row are practically impossible, so
    // reaching the end is reported as a failure and gives null.
    for (int tries = 0; tries < 100; ++tries) {
      InteractableObject* o = controller->CreateNewObject(controller->prefab.get());
      auto* item = o->GetComponent<TurtleFish>();
      if (item->type == type) {
        // With its own speed at 0, the item stays where the test puts it instead of drifting off.
        item->movePosition->speed = 0;
        item->transform().set_position(at);
        return item;
      }
      eng::World::Current().DestroyNow(&o->gameObject());
    }
    ADD_FAILURE() << "no item of that kind";
    return nullptr;
  }
  eng::Vec3 AtTurtle() const { return Turtle().position(); }

  eng::GameObject* root = nullptr;
  Turtle_Swim* step = nullptr;
  InteractableObjectController* controller = nullptr;
  int completes = 0;
};

TEST_F(TurtleSwimTest, ATapRightOfTheTurtleGoesOneLaneRightAnyOtherOneLeftNeverPastTheEdges) {
  EXPECT_EQ(played["swimming"], 1);
  EXPECT_EQ(played["turtle_nubo_movelr"], 1);
  EXPECT_EQ(step->curLineIndex, 2);
  EXPECT_FLOAT_EQ(X(), 0);
  // Only 0.01 right of the turtle at x 0 is enough: the side counts, not the distance or the
  // nearest lane.
  step->TapAt(0.01f);
  EXPECT_FALSE(step->bCanMove);
  EXPECT_LT(step->turtle->bubbleClip->transform().localScale().x, 0) << "the trail mirrored for a move right";
  EXPECT_TRUE(step->turtle->bubbleClip->gameObject().activeSelf());
  step->TapAt(-5);  // ignored while the lane change runs
  // Waits one frame less than the 2.5 units between lanes take at the turtle's speed. The index
  // must still be the old one, since it changes on arrival and not on the tap.
  Seconds(kSpacing / Turtle_Swim::FTURTLE_MOVE_SPEED - kFrame);
  EXPECT_EQ(step->curLineIndex, 2);
  Frames(2);
  EXPECT_EQ(step->curLineIndex, 3);
  EXPECT_TRUE(step->bCanMove);
  EXPECT_FLOAT_EQ(X(), kSpacing);
  EXPECT_EQ(played["move"], 1);

  step->TapAt(X());  // exactly at the turtle: left
  Seconds(0.5f);
  EXPECT_EQ(step->curLineIndex, 2);
  // From lane 2 the first two taps reach lanes 1 and 0, and the third finds no lane further left.
  for (int i = 0; i < 3; ++i) {
    step->TapAt(-10);
    Seconds(0.5f);
  }
  EXPECT_EQ(step->curLineIndex, 0);
  // One sound for the move right, one for the tap at the turtle itself and three from the loop.
  // The tap at -5 during the lane change added none.
  EXPECT_EQ(played["move"], 5);
  EXPECT_FLOAT_EQ(X(), -2 * kSpacing);
  EXPECT_GT(step->turtle->bubbleClip->transform().localScale().x, 0);
  // Leftmost: the sound and the trail, no move, and the next tap is taken.
  step->TapAt(-10);
  EXPECT_EQ(played["move"], 6);
  EXPECT_TRUE(step->bCanMove);
  EXPECT_EQ(step->curLineIndex, 0);
  // A real tap on the play field, right of the turtle.
  app().TapWorld({0, 0});
  // The turtle waits at x -5, so a tap at world x 0 counts as right of it and leads to lane 1.
  // This one goes through the field's UserInput instead of calling TapAt.
  Seconds(0.5f);
  EXPECT_EQ(step->curLineIndex, 1);
}

TEST_F(TurtleSwimTest, ItemsAreHalfFishHalfTrashDriftingDownOnTheLastLayer) {
  // A fixed seed makes the 200 draws the same on every run, so the loose limits at the end cannot
  // fail by chance.
  eng::Random::Current().Seed(7);
  int fish = 0, trash = 0;
  // Items must hang under the last layer's moving parent, which adds the sea's motion to their own
  // speed.
  const eng::Transform* carrier = step->backGroundMovers.back()->duplicatedObjectsParent.get();
  ASSERT_NE(carrier, nullptr);
  for (int i = 0; i < 200; ++i) {
    InteractableObject* o = controller->CreateNewObject(controller->prefab.get());
    const auto* item = o->GetComponent<TurtleFish>();
    const auto* mover = item->movePosition.get();
    EXPECT_EQ(o->transform().parent(), carrier);
    EXPECT_GE(mover->speed, Turtle_Swim::FMIN_FISH_SPEED);
    EXPECT_LE(mover->speed, Turtle_Swim::FMAX_FISH_SPEED);
    EXPECT_EQ(mover->direction.y, -1);
    const bool isFish = item->type == eTurtleFishType::FISH;
    EXPECT_EQ(item->objectTypes[0]->activeSelf(), isFish);
    EXPECT_EQ(item->objectTypes[1]->activeSelf(), !isFish);
    if (isFish) {
      ++fish;
      // Just the third clip is shifted by -1.08; the other two must sit at 0, which also catches
      // an offset applied to the wrong clip.
      const bool shifted = item->swfClip->clip() == step->fishSwfClipAssets[2];
      EXPECT_EQ(item->swfClip->transform().localPosition().x, shifted ? -1.08f : 0.0f);
    } else {
      ++trash;
      const std::string& name = item->spriteRenderer->sprite()->name();
      const bool big = name.ends_with("broom") || name.ends_with("fishing_rod");
      EXPECT_NEAR(o->transform().localScale().x, big ? 1.4f : 1.0f, 1e-4f) << name;
    }
    eng::World::Current().DestroyNow(&o->gameObject());
  }
  // About 100 of each kind are expected from 200 draws, so 70 leaves wide room while still ruling
  // out a lopsided split.
  EXPECT_GT(fish, 70);
  EXPECT_GT(trash, 70);
}

TEST_F(TurtleSwimTest, AFishMetIsEatenOneItemAFrame) {
  TurtleFish* a = Item(eTurtleFishType::FISH, AtTurtle());
  TurtleFish* b = Item(eTurtleFishType::FISH, AtTurtle());
  ASSERT_TRUE(a && b);
  // Copied before the frame runs, because the eaten item is destroyed. Both items share this spot,
  // so the check holds whichever goes first.
  const eng::Vec3 at = a->transform().position();
  Frames(1);
  EXPECT_EQ(step->curAcquiredFishCount, 1) << "one a frame";
  EXPECT_EQ(played["fish"], 1);
  eng::Transform& effect = step->bubblePopEffect->transform();
  EXPECT_TRUE(effect.gameObject().activeSelf());
  // The effect is placed at a fixed offset from the eaten item, 1.87 to the left and 2.1 up, and
  // not centred on it.
  EXPECT_NEAR(effect.position().x, at.x - 1.87f, 1e-4f);
  EXPECT_NEAR(effect.position().y, at.y + 2.1f, 1e-4f);
  Frames(1);
  EXPECT_EQ(step->curAcquiredFishCount, 2);
  // An extra frame passes before the list is read, giving the second item time to be destroyed
  // after it was counted.
  Frames(1);
  EXPECT_TRUE(controller->activeObjects.empty()) << "eaten items are destroyed";
}

TEST_F(TurtleSwimTest, TrashMakesTheTurtleShudderBlinkAndShowTheWrongSignTwiceOverlapping) {
  eng::GameObject& turtle = step->turtle->gameObject();
  Item(eTurtleFishType::TRASH, AtTurtle());
  Frames(1);
  EXPECT_EQ(step->curAcquiredFishCount, 0);
  EXPECT_FLOAT_EQ(step->turtle->swfClip->alpha(), Turtle_Swim::HIT_ALPHA);
  EXPECT_FALSE(turtle.activeSelf()) << "the first blink";
  // The true argument includes inactive objects; without it the sign would be missed, since the
  // blink has just switched the turtle off.
  EXPECT_EQ(turtle.GetComponentsInChildren<nautilo::Sign>(true).size(), 1u);
  Seconds(0.9f);
  // The second piece while the first blink runs (the turtle is shown now or not).
  const bool shown = turtle.activeSelf();
  // The turtle is switched on for the hit and put back afterwards, so the second piece meets a
  // visible turtle in either phase of the blink and the first blink finds the state it left.
  if (!shown) turtle.SetActive(true);
  Item(eTurtleFishType::TRASH, AtTurtle());
  Frames(1);
  if (!shown) turtle.SetActive(false);
  // This point is about 1 s after the second hit. The next waits lead to 2.8 s, where the blinks
  // are over, and 3.3 s, where the 3 s shake has ended too.
  Seconds(1.0f);
  EXPECT_NE(Turtle().localEulerAngles().z, 0) << "still shaking (3 s)";
  Seconds(1.8f);
  EXPECT_TRUE(turtle.activeSelf()) << "both blinks over";
  EXPECT_FLOAT_EQ(step->turtle->swfClip->alpha(), 1);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Turtle().localEulerAngles().z, 0);
}

TEST_F(TurtleSwimTest, TheStarsAreOneBelowTenTwoBelowTwentyThree) {
  // Each threshold is paired with the score just under it, 9 with 10 and 19 with 20, so an
  // off-by-one in either comparison shows.
  const std::pair<int, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {45, 3}};
  for (auto [score, stars] : cases) EXPECT_EQ(Turtle_Swim::StarCount(score), stars) << score;
}

TEST_F(TurtleSwimTest, ARunSpeedsUpTwiceEndsWithThePopupAndAgainDuringTheSwimOffStartsClean) {
  nautilo::BackGroundMover& sea = *step->backGroundMovers[1];
  const float stored = sea.maxMovementSpeed;
  controller->Play();
  // The cap of 30 * 61 steps makes a timer that never gets there fail the assertion instead of
  // hanging the test.
  auto runUntilLeft = [&](float left) { return app().RunUntil([&] { return step->timer->CurTime < left; }, 30 * 61); };
  ASSERT_TRUE(runUntilLeft(40.6f));
  EXPECT_FLOAT_EQ(sea.maxMovementSpeed, stored);
  ASSERT_TRUE(runUntilLeft(40.0f));  // the whole seconds left read 40
  EXPECT_FLOAT_EQ(sea.maxMovementSpeed, stored * 1.2f);
  // The current speed has to change along with the maximum, so the sea is faster at once and does
  // not creep up to the new limit.
  EXPECT_FLOAT_EQ(sea.currentMovementSpeed, stored * 1.2f);
  ASSERT_TRUE(runUntilLeft(19.9f));
  // The second speed-up multiplies the already raised speed: 2 becomes 2.4 and then 2.88, which is
  // 1.2 * 1.2 times the stored value.
  EXPECT_NEAR(sea.maxMovementSpeed, stored * 1.44f, 1e-4f);
  ASSERT_TRUE(runUntilLeft(10.05f));
  EXPECT_EQ(played["timer"], 0);
  Frames(3);
  EXPECT_EQ(played["timer"], 1) << "under 10 s left";
  ASSERT_TRUE(app().RunUntil([&] { return step->bGameEnd; }, 30 * 11));
  // Set after the run has ended, so whatever was eaten on the way does not matter. 19 is the
  // highest score that still earns two stars.
  step->curAcquiredFishCount = 19;
  EXPECT_NEAR(step->timer->CurTime, Turtle_Swim::FMAX_GAME_TIME, 1e-4f) << "the timer rests full";
  EXPECT_TRUE(step->bGameEnd);
  step->TapAt(10);
  EXPECT_TRUE(step->bCanMove) << "taps after the end are ignored";
  Seconds(1.0f);
  EXPECT_TRUE(controller->activeObjects.empty()) << "the items faded out";
  // The popup is due about 2 s after the end: none may exist after 1.0 + 0.9 s, and exactly one
  // after 0.2 s more.
  Seconds(0.9f);
  ASSERT_EQ(eng::FindObjectsOfType<nautilo::Popup_Score>().size(), 0u);
  Seconds(0.2f);
  auto popups = eng::FindObjectsOfType<nautilo::Popup_Score>();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(played["score"], 1);
  int stars = 0;
  for (const auto& star : popups.front()->stars) stars += star->activeSelf() ? 1 : 0;
  EXPECT_EQ(stars, 2);
  EXPECT_GT(Turtle().position().y, kLaneY) << "swimming off";

  // "Again" while the swim-off still runs (it takes 2 s, the popup came at 1 s).
  popups.front()->ClickButton(1);
  // No frame has run since the click, so the score, the end flag and the sea speed must all be
  // reset within the click itself.
  EXPECT_EQ(played["complete"], 1);
  EXPECT_FALSE(step->bGameEnd);
  EXPECT_EQ(step->curAcquiredFishCount, 0);
  EXPECT_FLOAT_EQ(sea.maxMovementSpeed, stored);
  // Longer than the rest of the old swim-off, so a tween left running would have carried the
  // turtle above its lane by now.
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(Turtle().position().y, kLaneY) << "the old swim-off no longer carries it";
  EXPECT_EQ(step->curLineIndex, 2);
  EXPECT_TRUE(step->timer->IsRunning);
  EXPECT_FALSE(step->isPlayTimerSound);
  EXPECT_EQ(completes, 0);
}

TEST_F(TurtleSwimTest, GoOnCompletesTheStepOnceAndWithoutThePopupTheStepGoesOnByItself) {
  // Sets the end by hand and calls GameEnd directly, which skips the whole timed run; the popup
  // then follows about 1 s later.
  step->bGameEnd = true;
  step->GameEnd();
  Seconds(1.1f);
  auto popups = eng::FindObjectsOfType<nautilo::Popup_Score>();
  ASSERT_EQ(popups.size(), 1u);
  // Button 0 goes on and completes the step, while button 1, used in the test before, plays again
  // and leaves the count at 0.
  popups.front()->ClickButton(0);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(played["complete"], 1);

  // Without its template the score popup cannot be built, so the step has to complete by itself or
  // the child would be stuck.
  eng::Templates::Unregister(nautilo::PopupController::TemplatePath(nautilo::EPopupModel::ScoreAgain));
  step->Activate();
  step->GameEnd();
  Seconds(1.1f);
  EXPECT_EQ(completes, 2) << "no popup: the run goes on";
  // Registers the popup templates again, as the one removed above would otherwise stay missing
  // from the shared registry.
  nautilo::content::RegisterPopupTemplates();
}

// A lane change still running when a run starts used to set its lane on
// top of the new run's and leave the turtle off its lane.
TEST_F(TurtleSwimTest, ANewRunOverridesALaneChangeStillRunning) {
  step->TapAt(10);
  Frames(2);
  step->GameStart();
  // Half a second is enough for a whole lane change, so a leftover move would have put the turtle
  // in lane 3 by now.
  Seconds(0.5f);
  EXPECT_EQ(step->curLineIndex, 2);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_TRUE(step->bCanMove);
  // A further tap shows that the interrupted move did not leave taps locked.
  step->TapAt(10);
  Seconds(0.5f);
  EXPECT_EQ(step->curLineIndex, 3);
}

}  // namespace
}  // namespace turtle_test
