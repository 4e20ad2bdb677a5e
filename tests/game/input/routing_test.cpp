// UserInputController and UserInput: presses top-down until a blocking
// input, VisualBounds priority, UI blocking, releases to every holder, and
// the timing of UserInput_Continuous.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/render/sorting_group.h"
#include "eng/ui/canvas.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/core/visual_bounds.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/user_input.h"
#include "game/input/user_input_continuous.h"
#include "game/input/user_input_controller.h"
#include "input_fixture.h"

namespace input_test {
namespace {

using nautilo::UserInput;
using nautilo::UserInputController;
using nautilo::UserInputEventData;
using Events = std::vector<std::string>;

// Describes one object for Make. Without a layer the object gets no sorting group and ranks below
// those on the Default layer in these tests.
struct Touchable {
  const char* name;
  const char* layer;  // nullptr: no sorting group
  int order = 0;
  bool visualBounds = false;
  bool isBlock = false;
};

class RoutingTest : public InputTest {
protected:
  Events log;

  // Builds the object with its input last. The list is sorted when an input registers and not when
  // a sorting group changes later, so the group and the VisualBounds have to be in place before
  // the input is added. isBlock can follow, as it plays no part in the order.
  template <class T = UserInput> T* Make(const Touchable& t, eng::Vec2 at = {0, 0}, eng::Vec2 size = {2, 2}) {
    eng::GameObject* go = eng::GameObject::Create(t.name);
    go->transform().set_position(eng::Vec3(at, 0));
    go->AddComponent<eng::BoxCollider2D>(size);
    if (t.layer) {
      auto* g = go->AddComponent<eng::SortingGroup>();
      g->set_sortingLayerName(t.layer);
      g->set_sortingOrder(t.order);
    }
    if (t.visualBounds) go->AddComponent<nautilo::VisualBounds>();
    T* input = go->AddComponent<T>();
    input->isBlock = t.isBlock;
    Listen(*input, t.name);
    return input;
  }
  // Writes entries such as "press ball t0" to the shared log. The name is captured by value
  // because the handlers outlive this call.
  void Listen(UserInput& input, std::string name) {
    input.onPressed.Add(
        [this, name](const UserInputEventData& d) { log.push_back("press " + name + " " + Name(*d.pointer)); });
    input.onReleased.Add(
        [this, name](const UserInputEventData& d) { log.push_back("release " + name + " " + Name(*d.pointer)); });
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (const UserInput* u : UserInputController::Instance()->inputs()) out.push_back(u->gameObject().name());
    return out;
  }
};

TEST_F(RoutingTest, PressesGoTopDownUntilABlockingInput) {
  struct Case {
    const char* name;
    std::vector<Touchable> objects;  // registered in this order, all over the press point
    Events pressed;
  };
  // In the third case top (order 4) does not block, so the press goes on to middle (order 3),
  // which does, and bottom hears nothing. In the fourth, bounded wins although overlay has the
  // higher layer and order and blocks too.
  const Case cases[] = {
      {"the upper one blocks", {{"low", "Default"}, {"high", "WorldUI", 0, false, true}}, {"press high t0"}},
      {"without a block both, upper first",
       {{"low", "Default"}, {"high", "WorldUI"}},
       {"press high t0", "press low t0"}},
      {"a lower block stops only what lies below it",
       {{"bottom", nullptr}, {"middle", "Default", 3, false, true}, {"top", "Default", 4}},
       {"press top t0", "press middle t0"}},
      {"VisualBounds first, whatever the layers",
       {{"overlay", "ScreenSpaceOverlay", 9, false, true}, {"bounded", "Default", 0, true, true}},
       {"press bounded t0"}},
      {"among bounded: layer, then order",
       {{"b1", "Default", 5, true}, {"b2", "WorldUI", 0, true}, {"b3", "WorldUI", 1, true}},
       {"press b3 t0", "press b2 t0", "press b1 t0"}},
      {"equals keep their registration order",
       {{"first", "Default", 2}, {"second", "Default", 2}},
       {"press first t0", "press second t0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<UserInput*> made;
    for (const Touchable& t : c.objects) made.push_back(Make(t));
    log.clear();
    app().PressWorld({0.5f, 0.5f});
    Frames(1);
    EXPECT_EQ(log, c.pressed);
    app().ReleaseWorld({0.5f, 0.5f});
    Frames(1);
    for (UserInput* u : made) {
      EXPECT_FALSE(u->IsPressed());
      // Each case needs an empty list, since leftovers would lie under the next press. The frame
      // after the loop lets the destruction take effect before the list is checked.
      eng::Destroy(&u->gameObject());
    }
    Frames(1);
    EXPECT_TRUE(UserInputController::Instance()->inputs().empty());
  }
}

TEST_F(RoutingTest, TheListIsSortedWhenAnInputRegisters) {
  UserInput* a = Make({"a", "Default", 1});
  Make({"b", "Default", 2});
  EXPECT_EQ(Order(), (std::vector<std::string>{"b", "a"}));
  a->GetComponent<eng::SortingGroup>()->set_sortingOrder(5);
  EXPECT_EQ(Order(), (std::vector<std::string>{"b", "a"})) << "no re-sort on its own";
  // Registering c sorts the whole list again, and only now does a's order of 5 beat b's 2. Having
  // no group, c goes last.
  Make({"c", nullptr});
  EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "c"}));
  a->set_enabled(false);
  EXPECT_EQ(Order(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(RoutingTest, APressOverTheUiReachesNoObjectAndNeitherDoesItsRelease) {
  // Large enough to lie under both taps, so only the panel can explain why the first one gets no
  // answer.
  UserInput* under = Make({"under", "Default"}, {0, 0}, {20, 10});
  auto* canvasGo = eng::GameObject::Create("Canvas", nullptr, std::make_unique<eng::RectTransform>());
  canvasGo->AddComponent<eng::Canvas>();
  auto* panel = eng::GameObject::Create("Panel", &canvasGo->transform(), std::make_unique<eng::RectTransform>());
  static_cast<eng::RectTransform&>(panel->transform()).SetAnchoredBox({0, 0}, {0, 0}, {400, 720});
  panel->AddComponent<eng::Image>();
  Frames(1);
  app().Tap({200, 360});  // on the panel
  // No release is logged either: releases go to the inputs that hold the pointer, and this press
  // gave it none.
  EXPECT_EQ(log, Events{});
  app().Tap({900, 360});  // beside it
  EXPECT_EQ(log, (Events{"press under t0", "release under t0"}));
  EXPECT_FALSE(under->IsPressed());
}

TEST_F(RoutingTest, AReleaseReachesEveryHolderEvenOffItsBounds) {
  UserInput* ball = Make({"ball", "Default"}, {0, 0}, {1, 1});
  UserInput* other = Make({"other", "Default"}, {4, 0}, {1, 1});
  // A circle: a press inside its box but outside the round shape still counts.
  eng::GameObject* round = eng::GameObject::Create("round");
  round->transform().set_position({-4, 0, 0});
  round->AddComponent<eng::CircleCollider2D>(1.0f);
  Listen(*round->AddComponent<UserInput>(), "round");

  // The finger goes up over the other object, which hears nothing because it never got the press.
  // The ball does, although the pointer has left its bounds.
  app().DragWorld({0, 0}, {4, 0}, 6);  // slides off the ball onto the other one
  EXPECT_EQ(log, (Events{"press ball t0", "release ball t0"}));
  EXPECT_FALSE(other->IsPressed());

  log.clear();
  // The point is 0.9 left of and 0.9 above the centre, about 1.27 away and so outside the radius
  // of 1, but inside the box that reaches 1 each way.
  app().TapWorld({-4.9f, 0.9f});
  EXPECT_EQ(log, (Events{"press round t0", "release round t0"}));

  // Two fingers on one object: pressed until both are up.
  log.clear();
  app().PressWorld({0, 0}, 0);
  app().PressWorld({0.2f, 0}, 1);
  Frames(1);
  ASSERT_EQ(ball->PressedPointers.size(), 2u);
  // Each finger is held as its own pointer, so lifting one takes out just that one and leaves the
  // ball pressed.
  EXPECT_NE(ball->PressedPointers[0], ball->PressedPointers[1]);
  app().ReleaseWorld({0, 0}, 0);
  Frames(1);
  EXPECT_TRUE(ball->IsPressed());
  app().ReleaseWorld({3, 3}, 1);
  Frames(1);
  EXPECT_FALSE(ball->IsPressed());
  EXPECT_EQ(log, (Events{"press ball t0", "press ball t1", "release ball t0", "release ball t1"}));
}

TEST_F(RoutingTest, AFingerLiftedDuringPauseOrFadeLetsItsHoldersGo) {
  UserInput* ball = Make({"ball", "Default"});
  app().PressWorld({0, 0});
  Frames(1);
  ASSERT_TRUE(ball->IsPressed());
  nautilo::GameManager::Pause();
  app().ReleaseWorld({0, 0});
  app().RunFrames(3);
  app().TapWorld({0, 0});
  EXPECT_TRUE(ball->IsPressed()) << "nothing moves while paused";
  nautilo::GameManager::Resume();
  // One frame after the resume is enough for the missed release to reach the ball. The tap made
  // during the pause adds nothing to the log.
  Frames(1);
  EXPECT_FALSE(ball->IsPressed());
  EXPECT_EQ(log, (Events{"press ball t0", "release ball t0"}));

  log.clear();
  app().PressWorld({0, 0});
  Frames(1);
  nautilo::InputController::Instance()->set_enabled(false);  // a scene fade
  app().ReleaseWorld({0, 0});
  Frames(2);
  nautilo::InputController::Instance()->set_enabled(true);
  // The old hold must be let go before this press arrives, otherwise the log would not show two
  // complete pairs.
  app().TapWorld({0, 0});
  EXPECT_EQ(log, (Events{"press ball t0", "release ball t0", "press ball t0", "release ball t0"}));
  EXPECT_FALSE(ball->IsPressed());
}

TEST_F(RoutingTest, AWrappedPointerKnowsItsWorldPointAndTheTopColliderUnderIt) {
  UserInput* plain = Make({"plain", "WorldUI", 5}, {1, 1});
  UserInput* bounded = Make({"bounded", "Default", 0, true}, {1, 1});
  // Held by a shared_ptr because the wrapped pointer refers to this same record, as checked below,
  // and not to a copy.
  auto record = std::make_shared<nautilo::TouchInfo>();
  nautilo::TouchInfo& touch = *record;
  touch.currentPosition = app().ToScreen({1.2f, 0.9f});
  const nautilo::UIPointer p = nautilo::PointerExtensionMethod::WrapPointer(touch);
  EXPECT_EQ(p.pointer, record);
  EXPECT_NEAR(p.worldPosition.x, 1.2f, 1e-3f);
  EXPECT_NEAR(p.worldPosition.y, 0.9f, 1e-3f);
  EXPECT_EQ(p.RaycastHits().size(), 2u);
  // The point is inside both boxes, which span 0 to 2. VisualBounds decides here as it does for
  // presses, although plain has the higher layer and order.
  EXPECT_EQ(nautilo::PointerExtensionMethod::GetTopColliderOrNull(p), bounded->targetCollider.get());
  // Shifted by 2, the bounds span x from 2 to 4 and miss 1.2. The collider has not moved, so the
  // bounds and not the collider rule it out. The same wrapped pointer gives the new answer, so the
  // bounds are read at the time of the call.
  bounded->GetComponent<nautilo::VisualBounds>()->offset = {2, 0};  // the box no longer holds the point
  EXPECT_EQ(nautilo::PointerExtensionMethod::GetTopColliderOrNull(p), plain->targetCollider.get());
  touch.currentPosition = app().ToScreen({-5, -4});
  EXPECT_EQ(nautilo::PointerExtensionMethod::GetTopColliderOrNull(nautilo::PointerExtensionMethod::WrapPointer(touch)),
            nullptr);
}

// --- UserInput_Continuous

TEST_F(RoutingTest, ContinuousTiming) {
  auto* button = Make<nautilo::UserInput_Continuous>({"drum", "Default"});
  EXPECT_NEAR(button->disableTime(), 0.167f, 1e-6f);
  // The handlers capture this counter by reference to stamp their entries, so the loop below must
  // count with it and not declare its own.
  int f = 0;
  // The mark would show a pointer in the event data; the expected entries have none, so success is
  // reported without one.
  button->onSuccess.Add(
      [&](const UserInputEventData& d) { log.push_back(std::to_string(f) + " success" + (d.pointer ? "!" : "")); });
  button->onActionEnd.Add([&](const UserInputEventData&) { log.push_back(std::to_string(f) + " end"); });
  button->onPressed.Add([&](const UserInputEventData&) { log.push_back(std::to_string(f) + " pressed"); });
  Frames(1);
  log.clear();
  // Presses at 0, 0.1, 0.3, 0.6 and 0.733 s (frames at 1/30 s): the action
  // starts at 0; 0.1 is locked out; 0.3 queues the follow-up; 0.6 adds
  // nothing; in the first frame past 0.667 s (0.7) the action ends and the
  // follow-up starts at once; 0.733 falls into the follow-up's lock-out,
  // and the follow-up ends 21 frames after it started.
  const int pressAt[] = {0, 3, 9, 18, 22};
  size_t next = 0;
  for (f = 0; f <= 45; ++f) {
    if (next < std::size(pressAt) && pressAt[next] == f) {
      // Earlier fingers stay down throughout, so each press needs a new finger id.
      app().PressWorld({0, 0}, static_cast<int>(next));
      ++next;
    }
    Frames(1);
  }
  // Make's own listener logs presses too; these entries carry no frame number and would break the
  // comparison.
  std::erase_if(log, [](const std::string& e) { return e.starts_with("press "); });
  const Events expected{"0 pressed", "0 success",  "3 pressed",  "9 pressed", "18 pressed",
                        "21 end",    "21 success", "22 pressed", "42 end"};
  EXPECT_EQ(log, expected);
  for (int i = 0; i < 5; ++i) app().ReleaseWorld({0, 0}, i);
  Frames(1);
}

}  // namespace
}  // namespace input_test
