// PenguinArrangeGame and BubblePop: popping by touch and by a wiping finger
// (one finger at a time, a popping bubble never twice), the panel after the
// last pop animation (inactive bubbles left out), each item only onto its
// own penguin with its outline while carried, the finale and completion,
// and the "penguin_pickup" reminder, which dies with the step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/time.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/world.h"
#include "game/chapters/penguin/bubble_pop.h"
#include "game/chapters/penguin/penguin_arrange_game.h"
#include "game/input/drag_game_one_to_one.h"
#include "game/input/drag_item.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/swf_clip_event.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"
#include "penguin_fixture.h"

namespace penguin_test {
namespace {

using nautilo::BubblePop;
using nautilo::PenguinArrangeGame;

// The length of the pop clip. Tests wait two frames more than this for its end event and the
// clean-up after it.
constexpr int kPopFrames = 6;
constexpr float kFindItemSeconds = 2.0f;
// Two units apart with a radius of 0.6, so gaps of 0.8 lie between them: a tap meets one bubble,
// and a wipe along y = 2 meets all three.
const eng::Vec2 kBubbles[] = {{-4, 2}, {-2, 2}, {0, 2}};
constexpr eng::Vec2 kHidden{4, 2};
// The item boxes are 1.5 wide, so the hat covers x -1.75 to -0.25 and the scarf 0.25 to 1.75, and
// a press can take only one of them.
constexpr eng::Vec2 kHatAt{-1, 4}, kScarfAt{1, 4};
constexpr eng::Vec2 kHatSpot{-3, -1}, kScarfSpot{3, -1};

std::shared_ptr<eng::Sprite> Look(const std::string& name) {
  return eng::Sprite::Create(eng::Texture::Solid(4, 4, eng::Color::White()), {0.5f, 0.5f}, 128.0f, name);
}

class PenguinArrangeTest : public PenguinTest {
protected:
  // Wires a whole step with three live bubbles, one inactive bubble, two penguins and a hidden
  // panel with two items. The root stays inactive until all of it is bound.
  PenguinArrangeTest() {
    AddAudio(
        {"bgm", "penguin_popit", "pop", "penguin_pickup", "move", "fail", "success", "penguin_goodjob", "ending1"});
    // This key has a length, unlike those above, because the reminder is timed from the end of the
    // spoken line.
    AddTimedKey("penguin_finditem", kFindItemSeconds);
    root = eng::GameObject::Create("PenguinArrangeGame");
    root->SetActive(false);
    step = root->AddComponent<PenguinArrangeGame>();

    eng::GameObject* bubbles = eng::GameObject::Create("Bubbles", &root->transform());
    step->bubbleRoot = &bubbles->transform();
    for (eng::Vec2 at : kBubbles) Bubble(*bubbles, at);
    Bubble(*bubbles, kHidden)->gameObject().SetActive(false);

    // Each call appends to the step's animators, worn looks and outlines. The hat's penguin must
    // come first, because those lists share their index with dragItems and successRanges below.
    eng::GameObject* hatSpot = Penguin("PenguinA", kHatSpot, "Hat");
    eng::GameObject* scarfSpot = Penguin("PenguinB", kScarfSpot, "Scarf");

    panel = eng::GameObject::Create("Panel", &root->transform());
    panel->SetActive(false);
    auto* game = panel->AddComponent<nautilo::DragGame_OneToOne>();
    hat = Item("Hat", kHatAt);
    scarf = Item("Scarf", kScarfAt);
    // Index 0 is the hat and index 1 the scarf here, in the ranges and in the step's lists.
    // Swapping one list alone would pair an item with the wrong penguin.
    game->dragItems = {hat, scarf};
    game->successRanges = {hatSpot->GetComponent<eng::Collider2D>(), scarfSpot->GetComponent<eng::Collider2D>()};
    step->dragPanel = panel;
    step->dragGame = game;

    step->finishEffect = eng::GameObject::Create("FinishEffect", &root->transform());
    step->finishEffect->SetActive(false);
    step->complete = [this] {
      ++completes;
      completedAt = eng::Time::time();
    };
    root->SetActive(true);
    Frames(1);
  }

  BubblePop* Bubble(eng::GameObject& parent, eng::Vec2 at) {
    eng::GameObject* go = eng::GameObject::Create("Bubble", &parent.transform());
    go->transform().set_position(eng::Vec3(at, 0));
    auto* bubble = go->AddComponent<BubblePop>();
    bubble->randomSprites = {Look("a"), Look("b")};
    bubble->circleCollider = go->AddComponent<eng::CircleCollider2D>(0.6f);
    // Left without a sprite on purpose, so a sprite found after start-up must have been given by
    // the game.
    eng::GameObject::Create("Look", &go->transform())->AddComponent<eng::SpriteRenderer>();
    eng::GameObject* pop = eng::GameObject::Create("Pop", &go->transform());
    // The pop object waits switched off, so its auto-playing clip does not run before the bubble
    // is popped.
    pop->SetActive(false);
    eng::AddClipPlayer(*pop, MakeClip("pop", kPopFrames))->autoPlay = true;
    // Captures a handle and checks it, since the bubble may be gone by the time the clip reports
    // its end.
    pop->AddComponent<nautilo::SwfClipEndEvent>()->onFrameReached.Add([h = eng::Handle<BubblePop>(bubble)] {
      if (BubblePop* b = h.get()) b->PopAnimationEnded();
    });
    bubble->popAnimation = pop;
    return bubble;
  }

  // A penguin with its dance, the worn look and outline of `item`; returns its target.
  eng::GameObject* Penguin(const std::string& name, eng::Vec2 spot, const std::string& item) {
    eng::GameObject* penguin = eng::GameObject::Create(name, &root->transform());
    for (const char* anim : {"idle", "finish"}) {
      eng::GameObject* go = eng::GameObject::Create(anim, &penguin->transform());
      eng::AddClipPlayer(*go, MakeClip(anim, 10));
      go->AddComponent<nautilo::SwfSimpleAnimation>()->animName = anim;
      if (std::string(anim) == "finish") go->SetActive(false);
    }
    step->animalAnimators.emplace_back(penguin->AddComponent<nautilo::SwfSimpleAnimator>());
    eng::GameObject* look = eng::GameObject::Create(item, &penguin->transform());
    // The look is left visible here, so the zero alpha that the first test expects has to come
    // from the step.
    look->AddComponent<eng::SpriteRenderer>()->set_sprite(Look(item));
    step->wearingItems.emplace_back(look);
    eng::GameObject* hint = eng::GameObject::Create(item + "_hint", &penguin->transform());
    auto* clip = hint->AddComponent<eng::VectorClip>();
    clip->set_alpha(0);
    step->hintList.emplace_back(clip);
    eng::GameObject* target = eng::GameObject::Create(name + "Spot", &penguin->transform());
    // Only the target is moved to the spot. The penguin object itself stays where it was created.
    target->transform().set_position(eng::Vec3(spot, 0));
    target->AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2});
    return target;
  }

  nautilo::DragItem* Item(const std::string& name, eng::Vec2 at) {
    eng::GameObject* go = eng::GameObject::Create(name, &panel->transform());
    go->transform().set_position(eng::Vec3(at, 0));
    go->AddComponent<eng::BoxCollider2D>(eng::Vec2{1.5f, 1.5f});
    go->AddComponent<eng::SortingGroup>()->set_sortingOrder(5);
    go->AddComponent<eng::SpriteRenderer>()->set_sprite(Look(name));
    auto* item = go->AddComponent<nautilo::DragItem>();
    item->changeSortingOrder = false;  // the step's own raise is under test
    return item;
  }

  // The search covers inactive objects too, and IsAlive then drops both the popping bubbles and
  // the one that was never active.
  std::vector<BubblePop*> Alive() const {
    std::vector<BubblePop*> out;
    for (BubblePop* b : root->GetComponentsInChildren<BubblePop>(true))
      if (b->IsAlive()) out.push_back(b);
    return out;
  }
  // Counts objects whatever their state: four after set-up, and one once the three live bubbles
  // have popped and gone.
  int BubbleObjects() const { return static_cast<int>(root->GetComponentsInChildren<BubblePop>(true).size()); }
  void PopAll() {
    // The wipe starts inside the first bubble, which spans x -4.6 to -3.4, and ends inside the
    // third, which spans -0.6 to 0.6. The inactive one at x = 4 is never reached.
    app().DragWorld({-4.5f, 2}, {0.5f, 2}, 10);
    // Waits out the last pop, so the panel is open and the items can be picked up when this
    // returns.
    Frames(kPopFrames + 2);
  }
  // Leaves the finger down at `to`, so a test can look at the item in mid-carry. Drop ends the
  // gesture.
  void Carry(eng::Vec2 from, eng::Vec2 to) {
    app().PressWorld(from);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      app().MoveWorld(eng::Vec2::Lerp(from, to, i / 4.0f));
      Frames(1);
    }
  }
  void Drop(eng::Vec2 at) {
    app().ReleaseWorld(at);
    Frames(1);
  }
  float HintAlpha(size_t i) const { return step->hintList[i]->alpha(); }
  float WornAlpha(size_t i) const { return step->wearingItems[i]->GetComponent<eng::SpriteRenderer>()->color().a; }

  eng::GameObject* root = nullptr;
  eng::GameObject* panel = nullptr;
  PenguinArrangeGame* step = nullptr;
  // Plain pointers that must not be used once the item is placed, because the step destroys it. A
  // test that needs to know holds a handle.
  nautilo::DragItem* hat = nullptr;
  nautilo::DragItem* scarf = nullptr;
  int completes = 0;
  // Stays negative until the step completes.
  float completedAt = -1;
};

TEST_F(PenguinArrangeTest, StartsWithTheActiveBubblesTheLooksHiddenAndTheMusic) {
  EXPECT_EQ(step->bubbleList.size(), 3u) << "the inactive bubble can never pop and is left out";
  EXPECT_EQ(WornAlpha(0), 0);
  EXPECT_EQ(WornAlpha(1), 0);
  EXPECT_EQ(played["bgm"], 1);
  EXPECT_EQ(played["penguin_popit"], 1);
  EXPECT_FALSE(panel->activeSelf());
  for (BubblePop* b : Alive()) EXPECT_NE(b->GetComponentInChildren<eng::SpriteRenderer>()->sprite(), nullptr);
}

TEST_F(PenguinArrangeTest, TheBuiltStepLacksNothingABareOneNamesEveryBinding) {
  std::vector<std::string> missing;
  step->CollectMissingBindings(missing);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  eng::GameObject* bareObject = eng::GameObject::Create("Bare");
  bareObject->SetActive(false);
  auto* bare = bareObject->AddComponent<PenguinArrangeGame>();
  // The list is still empty from the call above, which matters because the names are appended to
  // it.
  bare->CollectMissingBindings(missing);
  EXPECT_EQ(missing, (std::vector<std::string>{"bubbleRoot", "dragPanel", "dragGame"}));
  // A bubble that cannot end its pop would hold the panel back for ever.
  missing.clear();
  step->bubbleList.front()->popAnimation = {};
  step->CollectMissingBindings(missing);
  EXPECT_EQ(missing, std::vector<std::string>{"bubble popAnimation"});
}

TEST_F(PenguinArrangeTest, ATouchPopsOneBubbleAndAWipePopsEveryLiveBubbleItCrosses) {
  app().TapWorld(kBubbles[0]);
  EXPECT_EQ(played["pop"], 1);
  EXPECT_EQ(Alive().size(), 2u);
  EXPECT_EQ(BubbleObjects(), 4) << "the popped bubble stays while its pop plays";
  // The wipe starts on the bubble still popping: it is not popped again.
  app().DragWorld(kBubbles[0], {0.5f, 2}, 10);
  EXPECT_EQ(played["pop"], 3);
  EXPECT_TRUE(Alive().empty());
  Frames(kPopFrames + 2);
  EXPECT_EQ(BubbleObjects(), 1) << "only the inactive one is left";
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(PenguinArrangeTest, OnlyTheFirstFingerPopsUntilItIsLifted) {
  // Pressing on empty ground is enough to claim the popping, so the second finger below gets
  // nothing from its press or from its move across a bubble.
  app().PressWorld({-5, -4}, 0);  // nothing there
  Frames(1);
  app().PressWorld(kBubbles[1], 1);
  Frames(1);
  app().MoveWorld(kBubbles[2], 1);
  Frames(1);
  EXPECT_EQ(played["pop"], 0);
  app().ReleaseWorld(kBubbles[2], 1);
  app().ReleaseWorld({-5, -4}, 0);
  Frames(1);
  app().TapWorld(kBubbles[1], 1);
  EXPECT_EQ(played["pop"], 1) << "after the first finger lifts, any finger's next press counts";
}

TEST_F(PenguinArrangeTest, ThePanelShowsWhenTheLastPopAnimationEndsNotAtItsTouch) {
  // Not PopAll, which would already have waited for the animations that this test has to look in
  // on.
  app().DragWorld({-4.5f, 2}, {0.5f, 2}, 10);
  EXPECT_TRUE(Alive().empty());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(played["penguin_finditem"], 0);
  Frames(kPopFrames + 2);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(played["penguin_finditem"], 1);
  EXPECT_TRUE(step->bubbleList.empty());
  // The reminder once the line has been spoken, not before.
  Seconds(kFindItemSeconds - 0.5f);
  EXPECT_EQ(played["penguin_pickup"], 0);
  // By now 2.3 seconds have passed since the panel was seen open, just over the 2 seconds of the
  // line.
  Seconds(0.8f);
  EXPECT_EQ(played["penguin_pickup"], 1);
}

TEST_F(PenguinArrangeTest, AnItemShowsItsOwnOutlineWhileCarriedAndSnapsOnlyOntoItsOwnPenguin) {
  PopAll();
  const auto* hatGroup = hat->GetComponent<eng::SortingGroup>();
  Carry(kHatAt, kScarfSpot);
  EXPECT_EQ(played["move"], 1);
  EXPECT_FLOAT_EQ(HintAlpha(0), PenguinArrangeGame::HINT_ALPHA);
  EXPECT_EQ(HintAlpha(1), 0) << "the scarf's outline stays hidden";
  // One above the 5 that the fixture gave it. The item's own raise is switched off, so this one
  // comes from the step.
  EXPECT_EQ(hatGroup->sortingOrder(), 6);
  // On the other penguin: sent back, outline hidden, nothing worn.
  Drop(kScarfSpot);
  // Gives the refused item time to travel back. The second carry below presses at kHatAt and needs
  // it there.
  Frames(5);
  EXPECT_EQ(played["fail"], 1);
  EXPECT_EQ(HintAlpha(0), 0);
  EXPECT_EQ(hatGroup->sortingOrder(), 5);
  EXPECT_EQ(WornAlpha(0), 0);
  EXPECT_EQ(WornAlpha(1), 0);
  EXPECT_EQ(hat->transform().position().xy(), kHatAt);
  EXPECT_EQ(step->wearItemCount, 0);
  // On its own penguin: worn, the item gone, a sparkle.
  const eng::Handle<nautilo::DragItem> placed(hat);
  Carry(kHatAt, kHatSpot);
  Drop(kHatSpot);
  EXPECT_EQ(played["success"], 1);
  EXPECT_EQ(WornAlpha(0), 1);
  EXPECT_EQ(WornAlpha(1), 0);
  EXPECT_EQ(HintAlpha(0), 0);
  EXPECT_EQ(step->wearItemCount, 1);
  EXPECT_FALSE(placed.get()) << "the placed item is destroyed";
  EXPECT_FALSE(eng::FindObjectsOfType<nautilo::Effect_Bling>().empty());
  // One of two items is worn, so the praise has to wait.
  EXPECT_EQ(played["penguin_goodjob"], 0);
}

TEST_F(PenguinArrangeTest, TheLastItemWornStartsTheDanceAndCompletesOnce) {
  PopAll();
  // The scarf goes first, against list order, so the finale must depend on the count of worn items
  // and not on which one came last.
  Carry(kScarfAt, kScarfSpot);
  Drop(kScarfSpot);
  Carry(kHatAt, kHatSpot);
  Drop(kHatSpot);
  // Drop runs one frame after the release, so that frame is taken off to get the moment the item
  // was worn.
  const float lastWorn = eng::Time::time() - whale_test::kFrame;
  EXPECT_EQ(step->wearItemCount, 2);
  EXPECT_EQ(played["penguin_goodjob"], 1);
  Seconds(PenguinArrangeGame::DANCE_DELAY - 0.2f);
  EXPECT_EQ(played["ending1"], 0);
  EXPECT_FALSE(step->finishEffect->activeSelf());
  // Goes from 0.2 seconds before the dance to 0.2 seconds after it.
  Seconds(0.4f);
  EXPECT_EQ(played["ending1"], 1);
  EXPECT_TRUE(step->finishEffect->activeSelf());
  for (const auto& penguin : step->animalAnimators) EXPECT_EQ(penguin->curAnim()->animName, "finish");
  Seconds(PenguinArrangeGame::COMPLETE_DELAY + 1);
  EXPECT_EQ(completes, 1);
  // The two delays follow one another, so completion comes at their sum, give or take two frames.
  EXPECT_NEAR(completedAt - lastWorn, PenguinArrangeGame::DANCE_DELAY + PenguinArrangeGame::COMPLETE_DELAY,
              2 * whale_test::kFrame);
  // Every item worn before the line ended: no reminder to pick one up.
  EXPECT_EQ(played["penguin_pickup"], 0);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

// Leaving the chapter while "penguin_finditem" is still spoken: the next
// scene's controller, which has the key too, must never hear the reminder.
TEST_F(PenguinArrangeTest, LeavingBeforeTheReminderPlaysNothingAfterwards) {
  PopAll();
  ASSERT_TRUE(panel->activeSelf());
  // The step goes while its reminder is pending, and then the audio controller, as when a scene is
  // left.
  eng::World::Current().DestroyNow(root);
  eng::World::Current().DestroyNow(&nautilo::AudioController::Instance()->gameObject());
  played.clear();
  // The new controller must own the key. Without it the reminder could not be counted, and the
  // check below would pass whatever the step did.
  AddAudio({"penguin_pickup"});
  Seconds(kFindItemSeconds + 1);
  EXPECT_EQ(played["penguin_pickup"], 0);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

TEST_F(PenguinArrangeTest, DisablingTheStepCancelsTheReminder) {
  PopAll();
  // Only the component is switched off. The objects and the audio controller live on, so silence
  // here means the step itself dropped the reminder.
  step->set_enabled(false);
  Seconds(kFindItemSeconds + 1);
  EXPECT_EQ(played["penguin_pickup"], 0);
}

}  // namespace
}  // namespace penguin_test
