// Fish_Find2, HiddenObject and FishMovePathSpot: the generation table by
// gauge, paired spots held until the item is gone (also when a caught item
// is destroyed after a new one took its spots), one catch per physics step
// (the first live item in creation order), the drag and a new press taking
// it over, the gauge +-0.04 and the count below 0, the 25th catch and the
// transition end that completes the step once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/chapters/fish/fish_find2.h"
#include "game/chapters/fish/fish_move_path_spot.h"
#include "game/chapters/fish/hidden_object.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/sign.h"
#include "game/presentation/smooth_slider.h"
#include "whale_fixture.h"

namespace whale_test {
namespace {

using nautilo::ESPOT_TYPE;
using nautilo::Fish_Find2;
using nautilo::FishMovePathSpot;
using nautilo::HiddenObject;
using nautilo::InteractableObject;

constexpr const char* kItem = "Test/FishItem";
// Far below the spots at y 6 and -6, so the companion touches nothing while parked here.
constexpr eng::Vec3 kAway{0, -30, 0};

// Counts physics steps: created before the step, it runs first in each.
class StepCounter : public eng::Component {
public:
  int steps = 0;

protected:
  void FixedUpdate() override { ++steps; }
};

// Wires a small version of the play: four spots, two on each side, so at most two items can cross
// at the same time. The companion is parked out of reach until a test moves it.
class FishFind2Test : public WhaleTest {
protected:
  FishFind2Test() {
    AddAudio({"fish_zuri_find2", "move", "fail", "fish", "finish02", "fish_zuri_finish2", "bubble"});
    // Being created first, the counter has already counted the current step when a catch is
    // recorded, so catches in neighbouring steps differ by exactly one.
    counter = eng::GameObject::Create("Steps")->AddComponent<StepCounter>();
    // An item carries both looks, a clip for a fish and a sprite for trash, because its kind is
    // decided only after it is created.
    eng::Templates::Register(kItem, [](eng::GameObject& root) {
      root.AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
      root.AddComponent<InteractableObject>();
      eng::GameObject* clip = eng::GameObject::Create("clip", &root.transform());
      clip->AddComponent<eng::VectorClip>();
      clip->AddComponent<eng::VectorClipController>();
      eng::GameObject::Create("sprite", &root.transform())->AddComponent<eng::SpriteRenderer>();
      root.AddComponent<HiddenObject>();
    });

    eng::GameObject* root = eng::GameObject::Create("Fish_Find2");
    root->SetActive(false);
    controller =
        eng::GameObject::Create("Items", &root->transform())->AddComponent<nautilo::InteractableObjectController>();
    controller->lifeTime = 0;
    // Spawn and the tests create items from this same prefab, so they get what the generator would
    // make.
    controller->SetInteractableObject(eng::Templates::Prototype(kItem)->GetComponent<InteractableObject>());

    character = eng::GameObject::Create("Zuri", &root->transform());
    character->transform().set_position(kAway);
    body = character->AddComponent<eng::CircleCollider2D>(0.8f);
    eng::GameObject* look = eng::GameObject::Create("look", &character->transform());
    look->AddComponent<eng::VectorClip>();

    step = root->AddComponent<Fish_Find2>();
    step->userInput = character->AddComponent<nautilo::UserInput>();
    step->characterObj = character;
    step->chrClip = look->AddComponent<eng::VectorClipController>();
    step->interactableObjectController = controller;
    const struct {
      eng::Vec3 at;
      ESPOT_TYPE side;
    } spots[] = {{{-6, 6, 0}, ESPOT_TYPE::TOP},
                 {{6, 6, 0}, ESPOT_TYPE::TOP},
                 {{-6, -6, 0}, ESPOT_TYPE::BOTTOM},
                 {{6, -6, 0}, ESPOT_TYPE::BOTTOM}};
    for (const auto& s : spots) {
      eng::GameObject* go = eng::GameObject::Create("Spot", &root->transform());
      go->transform().set_position(s.at);
      auto* spot = go->AddComponent<FishMovePathSpot>();
      spot->eSpotType = s.side;
      step->movePathSpots.emplace_back(spot);
      // Keeps plain pointers beside the step's own list, so that the tests can count free spots
      // without going through the step.
      allSpots.push_back(spot);
    }
    auto* gauge = eng::GameObject::Create("Gauge", &root->transform(), std::make_unique<eng::RectTransform>());
    gauge->AddComponent<eng::Slider>()->set_maxValue(1);
    step->smoothSlider = gauge->AddComponent<nautilo::SmoothSlider>();
    step->sceneChangeEffect = eng::GameObject::Create("Bubbles", &root->transform());
    step->endCharaterEffect = eng::GameObject::Create("Companion", &root->transform());
    // One empty clip and one null sprite are enough: the lists must have an entry to pick, but the
    // tests never look at the picture.
    step->fishSwfClipAssets = {std::make_shared<eng::ClipAsset>()};
    step->trashSprites = {std::shared_ptr<eng::Sprite>()};
    step->complete = [this] { ++completes; };
    // Notes the item and the physics step of its death. The address serves for comparison only,
    // since the item is destroyed soon afterwards.
    controller->onObjDie.Add([this](InteractableObject& item) { deaths.push_back({&item, counter->steps}); });
    root->SetActive(true);
    Frames(1);
  }
  // The template is registered under a fixed key, so it is removed before the next test's fixture
  // registers it again.
  ~FishFind2Test() override { eng::Templates::Unregister(kItem); }

  // Spawns one item now (in an Update) with its look forced; nullptr when
  // no pair of spots was free.
  HiddenObject* Spawn(bool trash = false) {
    // The step gives a new item its spots during its creation, so an item without a start spot
    // found no free pair. The returned pointer is good only while the item lives; read what you
    // need from it before the item is caught.
    HiddenObject* made = nullptr;
    InNextFrame([&] {
      InteractableObject* obj = controller->CreateNewObject(controller->prefab.get());
      auto* hidden = obj ? obj->GetComponent<HiddenObject>() : nullptr;
      if (!hidden || !hidden->startSpot) return;  // destroyed at once: no pair free
      // Passes the item its own spots back, so it turns into trash without giving up the pair it
      // holds.
      if (trash) hidden->TrashInit(nullptr, hidden->startSpot.get(), hidden->endSpot.get());
      made = hidden;
    });
    return made;
  }
  // Puts the companion over the item and lets one frame run.
  void Catch(HiddenObject* item) {
    // The companion leaves again after the frame, so that items spawned later are not caught by
    // accident.
    character->transform().set_position(item->transform().position());
    Frames(1);
    character->transform().set_position(kAway);
  }
  int FreeSpots() const {
    int n = 0;
    for (const FishMovePathSpot* spot : allSpots) n += spot->bCanUsePath ? 1 : 0;
    return n;
  }
  // The gauge moves smoothly to its target, so tests let some frames pass after a catch before
  // reading it.
  float Gauge() const { return step->smoothSlider->Value(); }

  struct Death {
    InteractableObject* item;
    int step;
  };
  StepCounter* counter = nullptr;
  Fish_Find2* step = nullptr;
  nautilo::InteractableObjectController* controller = nullptr;
  eng::GameObject* character = nullptr;
  eng::CircleCollider2D* body = nullptr;
  std::vector<FishMovePathSpot*> allSpots;
  std::vector<Death> deaths;
  int completes = 0;
};

struct RowCase {
  float gauge;
  float period, deviation, speed;
};

TEST(FishFind2Rows, TheGenerationTableByGaugeWithEachBoundaryInTheLowerRow) {
  const RowCase cases[] = {{0.0f, 0.5f, 0.45f, 1.5f},   {0.3f, 0.5f, 0.45f, 1.5f},  {0.31f, 0.4f, 0.35f, 1.8f},
                           {0.5f, 0.4f, 0.35f, 1.8f},   {0.51f, 0.3f, 0.25f, 2.1f}, {0.8f, 0.3f, 0.25f, 2.1f},
                           {0.81f, 0.2f, 0.15f, 2.25f}, {1.0f, 0.2f, 0.15f, 2.25f}};
  for (const RowCase& c : cases) {
    const Fish_Find2::GenerationRow row = Fish_Find2::GetGenerationRow(c.gauge);
    EXPECT_FLOAT_EQ(row.period, c.period) << c.gauge;
    EXPECT_FLOAT_EQ(row.deviation, c.deviation) << c.gauge;
    EXPECT_FLOAT_EQ(row.speed, c.speed) << c.gauge;
  }
}

TEST_F(FishFind2Test, StartsSpawningAtTheEmptyGaugesPeriodAndRetimesWhenTheGaugeCrossesARow) {
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_FLOAT_EQ(controller->genTime, Fish_Find2::FFISH_GEN_TIME);
  EXPECT_FLOAT_EQ(controller->deviation, 0.45f);
  EXPECT_EQ(played["fish_zuri_find2"], 1);
  // Sets the gauge directly instead of catching fish. 0.85 is above 0.8, so the last row applies,
  // and the generator must keep running when its timing changes.
  step->smoothSlider->SetValue(0.85f);
  Frames(1);
  EXPECT_FLOAT_EQ(controller->genTime, 0.2f);
  EXPECT_FLOAT_EQ(controller->deviation, 0.15f);
  EXPECT_TRUE(controller->IsPlaying());
  // The spawner makes items by itself, each crossing from one side to the other.
  Frames(30);
  ASSERT_FALSE(controller->activeObjects.empty());
  auto* item = controller->activeObjects.front()->GetComponent<HiddenObject>();
  EXPECT_NE(item->startSpot->eSpotType, item->endSpot->eSpotType);
  EXPECT_TRUE(item->CanCheckCol());
  // The item hangs under its start spot, so moving or hiding the spot affects the item as well.
  EXPECT_EQ(item->transform().parent(), &item->startSpot->transform());
}

TEST_F(FishFind2Test, PairedSpotsStayHeldUntilTheItemIsGoneEvenWhenANewItemTakesThemFirst) {
  controller->Stop();
  // Two items take two pairs, which is all four spots.
  HiddenObject* a = Spawn();
  HiddenObject* b = Spawn();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(FreeSpots(), 0);
  EXPECT_EQ(Spawn(), nullptr) << "no free pair: the new item is destroyed at once";
  // Lets the item that found no pair disappear before the active ones are counted.
  Frames(1);
  EXPECT_EQ(controller->activeObjects.size(), 2u);

  // a is caught; in the same frame, before a is destroyed, c takes its spots.
  FishMovePathSpot* aStart = a->startSpot.get();
  HiddenObject* c = nullptr;
  InNextFrame([&] {
    // Dying frees the pair at once, while the object itself goes later. The other two spots still
    // belong to b, so c can only get the pair that a has just released.
    a->GetComponent<InteractableObject>()->Die();
    EXPECT_EQ(FreeSpots(), 2);
    InteractableObject* obj = controller->CreateNewObject(controller->prefab.get());
    c = obj->GetComponent<HiddenObject>();
  });
  ASSERT_TRUE(c && c->startSpot);
  Frames(2);  // a is gone now
  EXPECT_EQ(FreeSpots(), 0) << "destroying the caught item must not free the spots c holds";
  // c holds both of a's old spots, so aStart is one of its ends and must be marked as taken. A
  // second release when a is destroyed would show here.
  EXPECT_FALSE(aStart->bCanUsePath && (aStart == c->startSpot.get() || aStart == c->endSpot.get()));

  // An item that crosses to its end spot is gone and frees both.
  Frames(300);
  EXPECT_TRUE(controller->activeObjects.empty());
  EXPECT_EQ(FreeSpots(), 4);
}

TEST_F(FishFind2Test, OneCatchAPhysicsStepTheFirstLiveItemInCreationOrder) {
  controller->Stop();
  // Compared by address only: both are destroyed by the time they are checked.
  const InteractableObject* first = nullptr;
  const InteractableObject* second = nullptr;
  // Both items are made in one frame, so creation order alone decides which is caught first. The
  // second is turned into trash, which gives each catch its own sound.
  InNextFrame([&] {
    InteractableObject* a = controller->CreateNewObject(controller->prefab.get());
    InteractableObject* b = controller->CreateNewObject(controller->prefab.get());
    auto* trash = b->GetComponent<HiddenObject>();
    trash->TrashInit(nullptr, trash->startSpot.get(), trash->endSpot.get());
    first = a;
    second = b;
  });
  // The farthest spot is about 8.5 units from the origin, so with this radius both items are
  // touched in the same step and only the limit of one catch separates them.
  body->set_radius(40);  // the companion touches everything
  character->transform().set_position({0, 0, 0});
  app().RunUntil([&] { return deaths.size() >= 2; }, 10);
  ASSERT_EQ(deaths.size(), 2u);
  EXPECT_EQ(deaths[0].item, first);
  EXPECT_EQ(deaths[1].item, second);
  // The second catch comes in the very next step, neither in the same one nor later.
  EXPECT_EQ(deaths[1].step, deaths[0].step + 1);
  EXPECT_EQ(played["fish"], 1);
  EXPECT_EQ(played["fail"], 1);
  EXPECT_EQ(step->iCurNumOfFishToAcquire, 0);
}

// The count and the gauge part ways here. Trash first: count -1, gauge held at 0. Then fish, fish,
// trash: the count goes 0, 1, 0 while the gauge goes 0.04, 0.08, 0.04. The count can therefore be
// 0 with the gauge above 0.
TEST_F(FishFind2Test, AFishAddsFourHundredthsTrashTakesThemBackAndTheCountMayGoBelowZero) {
  controller->Stop();
  HiddenObject* trash = Spawn(true);
  Catch(trash);
  EXPECT_EQ(step->iCurNumOfFishToAcquire, -1);
  EXPECT_EQ(played["fail"], 1);
  EXPECT_FALSE(eng::FindObjectsOfType<nautilo::Sign>().empty());
  Frames(10);
  EXPECT_FLOAT_EQ(Gauge(), 0) << "the gauge stops at 0";

  HiddenObject* fish = Spawn();
  Catch(fish);
  EXPECT_EQ(step->iCurNumOfFishToAcquire, 0);
  EXPECT_EQ(played["fish"], 1);
  EXPECT_FALSE(eng::FindObjectsOfType<nautilo::Effect_Bling>().empty());
  Frames(10);
  EXPECT_NEAR(Gauge(), 0.04f, 1e-5f);
  HiddenObject* fish2 = Spawn();
  Catch(fish2);
  Frames(10);
  EXPECT_NEAR(Gauge(), 0.08f, 1e-5f);
  HiddenObject* trash2 = Spawn(true);
  Catch(trash2);
  Frames(10);
  EXPECT_NEAR(Gauge(), 0.04f, 1e-5f);
  EXPECT_EQ(step->iCurNumOfFishToAcquire, 0);
}

TEST_F(FishFind2Test, TheCompanionFollowsTheFingerAndANewPressTakesTheDragOver) {
  controller->Stop();
  character->transform().set_position({0, 0, 0});
  // Two frames a move: the pointer records update in their own Update.
  auto step1 = [this](auto fn) {
    fn();
    Frames(2);
  };
  // The grip point is kept. Pressed at (0.5, 0.2) on a companion at the origin and moved to (-1.5,
  // 1.2), the finger travels (-2, 1), and so does the companion.
  step1([&] { app().PressWorld({0.5f, 0.2f}, 0); });
  step1([&] { app().MoveWorld({-1.5f, 1.2f}, 0); });
  EXPECT_NEAR(character->transform().position().x, -2.0f, 0.02f);
  EXPECT_NEAR(character->transform().position().y, 1.0f, 0.02f);
  // Only the look turns, by half a turn about y; the companion's own transform keeps its rotation
  // out of the drag.
  EXPECT_NEAR(step->chrClip->transform().localEulerAngles().y, 180, 0.01f) << "facing left";
  step1([&] { app().MoveWorld({-1.0f, 1.2f}, 0); });
  EXPECT_NEAR(step->chrClip->transform().localEulerAngles().y, 0, 0.01f) << "facing right";

  // A second finger on the companion takes over, keeping its own offset.
  const eng::Vec3 at = character->transform().position();
  // The second finger presses 0.3 left of the centre, inside the 0.8 radius. Moving it to at.x +
  // 1.7 puts the companion at at.x + 1.7 + 0.3 = at.x + 2.
  step1([&] { app().PressWorld({at.x - 0.3f, at.y}, 1); });
  step1([&] { app().ReleaseWorld({-1.0f, 1.2f}, 0); });  // the first finger lifts: the drag goes on
  ASSERT_NE(step->curDragPointer, nullptr);
  step1([&] { app().MoveWorld({at.x + 1.7f, at.y - 1}, 1); });
  EXPECT_NEAR(character->transform().position().x, at.x + 2, 0.02f);
  EXPECT_NEAR(character->transform().position().y, at.y - 1, 0.02f);
  step1([&] { app().ReleaseWorld({at.x + 1.7f, at.y - 1}, 1); });
  EXPECT_EQ(step->curDragPointer, nullptr);
  // The companion is now near (0.5, 0), more than 5 units from this press, so no drag may begin.
  step1([&] { app().PressWorld({4, 4}, 2); });
  step1([&] { app().MoveWorld({4.5f, 4}, 2); });
  EXPECT_NEAR(character->transform().position().x, at.x + 2, 0.02f) << "a press beside the companion drags nothing";
}

TEST_F(FishFind2Test, AFastDragPlaysMoveOnceUntilTheFingerRestsOrLifts) {
  controller->Stop();
  character->transform().set_position({-4, 0, 0});
  app().PressWorld({-4, 0}, 0);
  Frames(1);
  // Half a unit a frame for 18 frames takes the companion from -4 to 5. The sound must start once
  // and not again on each fast frame; isPlayMovingSound is what marks it as running.
  for (int i = 1; i <= 18; ++i) {
    app().MoveWorld({-4 + 0.5f * static_cast<float>(i), 0}, 0);
    Frames(1);
  }
  EXPECT_EQ(played["move"], 1);
  EXPECT_TRUE(step->isPlayMovingSound);
  Frames(20);  // the finger rests
  EXPECT_FALSE(step->isPlayMovingSound);
  // After the rest has cleared the flag, a single long jump back counts as a new fast move and
  // plays the sound a second time.
  app().MoveWorld({-1, 0}, 0);
  Frames(9);
  EXPECT_TRUE(step->isPlayMovingSound);
  EXPECT_EQ(played["move"], 2);
  app().ReleaseWorld({-1, 0}, 0);
  Frames(1);
  EXPECT_FALSE(step->isPlayMovingSound) << "lifting the finger stops it";
}

TEST_F(FishFind2Test, TheTwentyFifthCatchEndsThePlayAndTheTransitionEndCompletesOnce) {
  controller->Stop();
  // Stays uncaught in its own pair, so the end of the play has an item left over to clear away.
  HiddenObject* waiting = Spawn();
  // Sets the count to 24 directly, so that a single catch reaches the goal.
  step->iCurNumOfFishToAcquire = Fish_Find2::INUMBER_OF_FISH_TO_ACQUIRE - 1;
  step->GameEnd();  // an end event before the play is over skips nothing
  HiddenObject* last = Spawn();
  Catch(last);
  EXPECT_EQ(step->iCurNumOfFishToAcquire, 25);
  EXPECT_FALSE(character->activeSelf());
  for (FishMovePathSpot* spot : allSpots) EXPECT_FALSE(spot->gameObject().activeSelf());
  EXPECT_FALSE(controller->IsPlaying());
  EXPECT_TRUE(step->endCharaterEffect->activeSelf());
  EXPECT_EQ(played["finish02"], 1);
  EXPECT_EQ(played["fish_zuri_finish2"], 1);
  Frames(8);
  EXPECT_TRUE(controller->activeObjects.empty()) << "the other items fade out and go";
  (void)waiting;
  // Nothing is caught any more, and the gauge keeps what it had.
  character->SetActive(true);
  HiddenObject* late = Spawn();
  // The spots are hidden by now, so there may be no item at all; either way the count must stay at
  // 25.
  if (late) Catch(late);
  EXPECT_EQ(step->iCurNumOfFishToAcquire, 25);
  character->SetActive(false);

  // The frames already run since the last catch count towards the delay. Taking 20 off keeps this
  // check before its end, and the next 20 frames carry the test past it.
  Frames(static_cast<int>(Fish_Find2::CHANGE_EFFECT_DELAY * 30) - 20);
  EXPECT_FALSE(step->sceneChangeEffect->activeSelf());
  Frames(20);
  EXPECT_TRUE(step->sceneChangeEffect->activeSelf());
  EXPECT_EQ(played["bubble"], 1);
  // Here the transition object has no clip, so the test sends the end event itself. The first call
  // completes the step and hides both effects; the second must change nothing.
  step->GameEnd();
  step->GameEnd();  // a looping transition ends again
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(step->sceneChangeEffect->activeSelf());
  EXPECT_FALSE(step->endCharaterEffect->activeSelf());
}

}  // namespace
}  // namespace whale_test
