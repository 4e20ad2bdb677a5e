// The event system: ray-casting the UI under pointers, over-UI answers per
// pointer id, and delivery of pointer notices to buttons and handlers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "eng/render/camera.h"
#include "eng/ui/button.h"
#include "eng/ui/canvas_group.h"
#include "eng/ui/event_trigger.h"
#include "eng/ui/rect_mask_2d.h"
#include "eng/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace {

using eng::EventSystem;
using eng::Vec2;
using Log = std::vector<std::string>;

// Writes "<tag>.<notice>" for every notice it gets.
class Recorder : public eng::Component,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler,
                 public eng::IPointerEnterHandler,
                 public eng::IPointerExitHandler {
public:
  // The log is borrowed, not owned, so it has to outlive the last notice the component can get.
  // Several recorders may share one log, which is how the tests check order across objects.
  Recorder(Log* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void OnPointerDown(eng::PointerEventData&) override { log_->push_back(tag_ + ".down"); }
  void OnPointerUp(eng::PointerEventData&) override { log_->push_back(tag_ + ".up"); }
  void OnPointerClick(eng::PointerEventData&) override { log_->push_back(tag_ + ".click"); }
  void OnPointerEnter(eng::PointerEventData&) override { log_->push_back(tag_ + ".enter"); }
  void OnPointerExit(eng::PointerEventData&) override { log_->push_back(tag_ + ".exit"); }

private:
  Log* log_;
  std::string tag_;
};

// The fixture makes no event system of its own: a test that needs one calls MakeEventSystem, and
// some tests check what happens without one.
class UiEvents : public ui_test::UiTest {
protected:
  // Names the topmost hit at a screen point, or gives "" when nothing is hit. Canvases are brought
  // up to date first because tests call this right after creating or changing elements, with no
  // frame run in between. It works without an event system, as the sorting tests below rely on.
  std::string HitName(Vec2 screen) {
    eng::Canvas::ForceUpdateCanvases();
    const eng::RaycastResult r = EventSystem::RaycastTop(screen);
    return r.isValid() ? r.gameObject->name() : "";
  }
  // The whole press and release is played out before this returns: the tests read the complete log
  // straight afterwards without running frames themselves.
  void Tap(Vec2 p, int finger = 0) { app().Tap(p, finger); }
  Log log;
};

// A covers 0 to 400 and B covers 200 to 600 on both axes, so (300, 300) lies in both, (100, 100)
// in A alone and (700, 700) in neither.
TEST_F(UiEvents, TopmostElementWinsAndOnlyItGetsThePress) {
  MakeEventSystem();
  eng::Canvas* canvas = MakeCanvas();
  eng::Image* a = MakeImage("A", canvas->transform(), 0, 0, 400, 400);
  eng::Image* b = MakeImage("B", canvas->transform(), 200, 200, 400, 400);
  a->gameObject().AddComponent<Recorder>(&log, "A");
  b->gameObject().AddComponent<Recorder>(&log, "B");

  EXPECT_EQ(HitName({300, 300}), "B");  // later sibling draws on top
  EXPECT_EQ(HitName({100, 100}), "A");
  EXPECT_EQ(HitName({700, 700}), "");
  // The full list still holds the covered element A; being in this list is not enough to receive
  // the press.
  ASSERT_EQ(EventSystem::RaycastAll({300, 300}).size(), 2u);

  Tap({300, 300});
  // A finger has no hover before it touches, so enter comes with the press, and lifting it ends
  // with exit after the click. No "A." entry may appear although A lies under the point.
  EXPECT_EQ(log, (Log{"B.enter", "B.down", "B.up", "B.click", "B.exit"}));

  // Moving A last in its parent puts it on top.
  a->transform().SetAsLastSibling();
  EXPECT_EQ(HitName({300, 300}), "A");
}

// Both images cover the same square, so "Under" shows up exactly when "Over" stops catching the
// ray. Each switch is put back before the next is tried, so that one condition is tested at a
// time.
TEST_F(UiEvents, NonTargetsBlockingOffAndInactiveElementsLetPressesThrough) {
  MakeEventSystem();
  eng::Canvas* canvas = MakeCanvas();
  MakeImage("Under", canvas->transform(), 0, 0, 400, 400);
  eng::Image* over = MakeImage("Over", canvas->transform(), 0, 0, 400, 400);

  over->set_alpha(0);  // invisible hit areas still catch presses
  EXPECT_EQ(HitName({50, 50}), "Over");

  over->raycastTarget = false;
  EXPECT_EQ(HitName({50, 50}), "Under");
  over->raycastTarget = true;

  // The group sits on the same object as the image, whose own raycastTarget is true again here, so
  // the group alone lets the ray through.
  auto* group = over->gameObject().AddComponent<eng::CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(HitName({50, 50}), "Under");
  group->blocksRaycasts = true;

  over->set_enabled(false);
  EXPECT_EQ(HitName({50, 50}), "Under");
  over->set_enabled(true);

  over->gameObject().SetActive(false);
  EXPECT_EQ(HitName({50, 50}), "Under");
}

// FrontImage spans 100 to 200 and BackImage the full screen, so both are under (150, 150) and the
// ranking alone picks the winner: order 5 beats 0, then 10 beats 5, then the layer overrides the
// order.
TEST_F(UiEvents, CanvasesRankBySortingLayerThenOrderThenHierarchy) {
  eng::Canvas* back = MakeCanvas("Back", 0);
  MakeImage("BackImage", back->transform(), 0, 0, 1280, 720);
  eng::Canvas* front = MakeCanvas("Front", 5);
  MakeImage("FrontImage", front->transform(), 100, 100, 100, 100);
  EXPECT_EQ(HitName({150, 150}), "FrontImage");
  back->set_sortingOrder(10);
  EXPECT_EQ(HitName({150, 150}), "BackImage");
  front->set_sortingLayerName("Popup");  // a higher layer beats any order below it
  EXPECT_EQ(HitName({150, 150}), "FrontImage");
  // The order is the largest 32-bit signed int, so ranking code that subtracted orders instead of
  // comparing them could overflow here.
  eng::Canvas* top = MakeCanvas("Top", 2147483647, "ScreenSpaceOverlay");
  MakeImage("TopImage", top->transform(), 140, 140, 20, 20);
  EXPECT_EQ(HitName({150, 150}), "TopImage");
  // Equal layer and order: the later canvas in the hierarchy is on top.
  back->set_sortingLayerName("Popup");
  // Back and Front now tie on layer "Popup" and order 5. The probe moves to (120, 120) because
  // TopImage covers 140 to 160 and would win at the old point.
  back->set_sortingOrder(5);
  EXPECT_EQ(HitName({120, 120}), "FrontImage");
}

// The camera canvas gets a layer and an order that would win between two overlay canvases, yet the
// overlay canvas with order 0 is hit first. Being an overlay is therefore ranked before layer and
// order.
TEST_F(UiEvents, OverlayCanvasesAreAboveCameraCanvases) {
  auto* cam = eng::GameObject::Create("Cam")->AddComponent<eng::Camera>();
  eng::Canvas* world = MakeCanvas("World", 100, "ScreenSpaceOverlay");
  world->renderMode = eng::RenderMode::ScreenSpaceCamera;
  // The camera is needed as well as the render mode: a camera canvas without a camera acts as an
  // overlay, and the test would then compare two overlays.
  world->set_worldCamera(cam);
  MakeImage("WorldImage", world->transform(), 0, 0, 1280, 720);
  eng::Canvas* overlay = MakeCanvas("Overlay", 0);
  MakeImage("OverlayImage", overlay->transform(), 600, 300, 80, 80);
  EXPECT_EQ(HitName({640, 340}), "OverlayImage");
  EXPECT_EQ(HitName({100, 100}), "WorldImage");
}

// The panel covers 0 to 400 on both axes, so (100, 100) is over UI and (900, 600) is not.
TEST_F(UiEvents, OverUiIsAnsweredPerPointerId) {
  EXPECT_FALSE(EventSystem::IsPointerOverUI(-1));  // no event system yet
  eng::Canvas* canvas = MakeCanvas();
  MakeImage("Panel", canvas->transform(), 0, 0, 400, 400);
  app().Press({100, 100}, 0);
  app().RunFrames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI(0)) << "without an event system nothing is over UI";
  // Finger 0 is lifted before the event system exists, so the next part starts with a fresh press.
  app().Release({100, 100}, 0);
  app().RunFrames(1);

  MakeEventSystem();
  app().Press({100, 100}, 0);
  app().Press({900, 600}, 3);
  app().RunFrames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(3));
  // Finger 7 never touched the screen; an unknown id answers false instead of failing.
  EXPECT_FALSE(EventSystem::IsPointerOverUI(7));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(-1)) << "no mouse";

  // The two fingers swap places while held. The answers swap too, so they follow the current
  // position and not the place of the press.
  app().Move({900, 600}, 0);
  app().Move({100, 100}, 3);
  app().RunFrames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
  EXPECT_TRUE(EventSystem::IsPointerOverUI(3));

  // The frame a finger lifts still answers for where it lifted; then it is gone.
  app().Release({100, 100}, 3);
  app().RunFrames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverUI(3));
  // One more frame is enough for the lifted finger to be forgotten, although its last position was
  // over the panel.
  app().RunFrames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI(3));

  // The mouse: -1 (cursor, left button), -2 and -3 (right, middle) share its position.
  app().input().set_mousePresent(true);
  // (50, 50) is inside the panel; the later move to (500, 50) leaves it past its right edge at
  // 400.
  app().input().MouseMove({50, 50});
  app().RunFrames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverUI(-1));
  EXPECT_TRUE(EventSystem::IsPointerOverUI(-2));
  EXPECT_TRUE(EventSystem::IsPointerOverUI(-3));
  app().input().MouseMove({500, 50});
  app().RunFrames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI(-1));
}

// The content is 600 wide under a viewport of 200, so x = 400 lies on the content but outside the
// mask. The viewport has no graphic of its own, so a clipped point hits nothing at all.
TEST_F(UiEvents, MasksClipHitsToTheViewport) {
  MakeEventSystem();
  eng::Canvas* canvas = MakeCanvas();
  eng::RectTransform* viewport = MakeRect("Viewport", canvas->transform(), 0, 0, 200, 200);
  viewport->gameObject().AddComponent<eng::RectMask2D>();
  eng::RectTransform* content = MakeRect("Content", *viewport, 0, 0, 600, 200);
  content->gameObject().AddComponent<eng::Image>();
  EXPECT_EQ(HitName({100, 100}), "Content");
  EXPECT_EQ(HitName({400, 100}), "") << "scrolled out of the viewport";
}

// The button covers 100 to 300 across and 100 to 200 up, so the tests press it at (150, 150). Its
// three listeners log different letters, which makes both their order and a missing call visible.
class Buttons : public UiEvents {
protected:
  void SetUp() override {
    MakeEventSystem();
    canvas = MakeCanvas();
    image = MakeImage("Button", canvas->transform(), 100, 100, 200, 100);
    button = image->gameObject().AddComponent<eng::Button>();
    button->onClick.Add([this] { log.push_back("a"); });
    button->onClick.Add([this] { log.push_back("b"); });
    button->onClick.Add([this] { log.push_back("c"); });
  }
  eng::Canvas* canvas = nullptr;
  eng::Image* image = nullptr;
  eng::Button* button = nullptr;
};

// A click needs the press and the release over the button. The second half presses on it but lifts
// at (600, 600), outside it, and expects no listener to run.
TEST_F(Buttons, ClickListRunsInOrderOnReleaseOverTheButton) {
  app().Press({150, 150});
  app().RunFrames(1);
  EXPECT_TRUE(log.empty()) << "a press alone does not click";
  app().Release({150, 150});
  app().RunFrames(1);
  EXPECT_EQ(log, (Log{"a", "b", "c"}));

  log.clear();
  app().Press({150, 150});
  app().RunFrames(1);
  app().Move({600, 600});  // slide off, then lift
  app().RunFrames(1);
  app().Release({600, 600});
  app().RunFrames(1);
  EXPECT_TRUE(log.empty());
}

// Each way of blocking is tried with a real tap and with a direct Press() call, so the check
// cannot sit in pointer delivery alone. Restoring must bring the clicks back.
TEST_F(Buttons, DisabledNonInteractableOrInactiveButtonsDoNotClick) {
  struct Case {
    const char* what;
    std::function<void(bool)> set;  // true: block, false: restore
  };
  // The group is on the canvas, the button's parent, so this case shows that a group's setting
  // reaches down to its children.
  eng::CanvasGroup* group = canvas->gameObject().AddComponent<eng::CanvasGroup>();
  const std::vector<Case> cases = {
      {"component disabled", [&](bool b) { button->set_enabled(!b); }},
      {"not interactable", [&](bool b) { button->set_interactable(!b); }},
      {"group not interactable", [&](bool b) { group->interactable = !b; }},
      {"object inactive", [&](bool b) { button->gameObject().SetActive(!b); }},
  };
  for (const auto& c : cases) {
    c.set(true);
    log.clear();
    Tap({150, 150});
    button->Press();
    EXPECT_TRUE(log.empty()) << c.what;
    c.set(false);
    // The log is not cleared between the two halves, so a click that got through while blocked
    // would fail this comparison as well.
    Tap({150, 150});
    EXPECT_EQ(log, (Log{"a", "b", "c"})) << c.what << " restored";
  }
}

// The throwing listener stands between two others: "first" shows that the list started and "last"
// that it went on. The exception's text has to reach the app's log.
TEST_F(Buttons, AThrowingHandlerIsLoggedAndTheRestStillRun) {
  button->onClick.Clear();
  button->onClick.Add([this] { log.push_back("first"); });
  button->onClick.Add([] { throw std::runtime_error("boom"); });
  button->onClick.Add([this] { log.push_back("last"); });
  Tap({150, 150});
  EXPECT_EQ(log, (Log{"first", "last"}));
  EXPECT_TRUE(app().log().Contains("boom"));
}

TEST_F(Buttons, ColourTintFollowsPressAndInteractable) {
  // With no fade the tint reaches its target within the one frame run after each change, so exact
  // comparison works.
  button->colors.fadeDuration = 0;
  app().Press({150, 150});
  app().RunFrames(1);
  EXPECT_EQ(image->tint(), button->colors.pressedColor);
  EXPECT_EQ(image->color(), eng::Color::White()) << "the graphic's own colour is untouched";
  app().Release({150, 150});
  app().RunFrames(1);
  EXPECT_EQ(image->tint(), button->colors.normalColor);
  button->set_interactable(false);
  app().RunFrames(1);
  EXPECT_EQ(image->tint(), button->colors.disabledColor);
  // No frame is run after disabling: the tint has to return to white at once, so a disabled button
  // does not keep its last state colour.
  button->set_enabled(false);
  EXPECT_EQ(image->tint(), eng::Color::White());
}

// The scale starts at 2 instead of 1 to show that the pressed scale multiplies the button's own: 2
// * 0.9 = 1.8. Release must return to 2, where code assuming a scale of 1 would fail.
TEST_F(Buttons, ScaleTransitionShrinksWhilePressedAndRestoresTheScale) {
  button->transition = eng::Selectable::Transition::Scale;
  button->scales.duration = 0;
  button->transform().set_localScale({2, 2, 1});
  app().Press({150, 150});
  app().RunFrames(1);
  EXPECT_NEAR(button->transform().localScale().x, 1.8f, 1e-5f);
  app().Release({150, 150});
  app().RunFrames(1);
  EXPECT_NEAR(button->transform().localScale().x, 2.0f, 1e-5f);
}

TEST_F(Buttons, DraggingAButtonInsideAScrollViewScrollsInsteadOfClicking) {
  // Re-parent the button under a horizontal scroll view's content.
  eng::RectTransform* view = MakeRect("View", canvas->transform(), 0, 0, 1280, 400);
  view->gameObject().AddComponent<eng::Image>();
  auto* scroll = view->gameObject().AddComponent<eng::ScrollRect>();
  eng::RectTransform* content = MakeRect("Content", *view, 0, 0, 1280, 400);
  scroll->set_content(content);
  scroll->vertical = false;
  // Unrestricted movement without inertia leaves the content exactly where the drag put it, so the
  // end position can be computed.
  scroll->movementType = eng::ScrollRect::MovementType::Unrestricted;
  scroll->inertia = false;
  // The content starts at the canvas's bottom-left corner and the layout values are kept, so the
  // button stays under (150, 150).
  button->transform().SetParent(content, false);
  auto* rec = button->gameObject().AddComponent<Recorder>(&log, "B");
  (void)rec;

  log.clear();
  // Ten steps over 300 pixels make 30 pixels each. The content's anchored x starts at 640, half
  // its width of 1280, and ends at 640 + 300 - 30 = 910.
  app().Drag({150, 150}, {450, 150}, 10);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a"), 0) << "no click after a drag";
  EXPECT_EQ(std::count(log.begin(), log.end(), "B.up"), 1) << "the press is released when the drag starts";
  // The content follows from where the drag began (the first 30-pixel step
  // crossed the threshold), so it does not jump when the drag starts.
  EXPECT_NEAR(content->anchoredPosition().x, 640 + 300 - 30, 0.5f);

  // A wobble under the drag threshold is still a tap.
  log.clear();
  // The drag moved the button with the content, so its place is read again instead of reusing
  // (150, 150).
  const Vec2 at = image->rectTransform()->LocalToScreen({0, 0});
  app().Press(at);
  app().RunFrames(1);
  // The offset (4, 3) is 5 pixels long and stays on the button.
  app().Move(at + Vec2{4, 3});
  app().RunFrames(1);
  app().Release(at + Vec2{4, 3});
  app().RunFrames(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a"), 1);
}

// A (0 to 200 across) and B (300 to 500) both lie inside P (0 to 600). Moving from A to B never
// leaves P, so P gets no notice. Children are told before their parent on entering and on leaving.
TEST_F(UiEvents, EnterAndExitWalkOnlyTheChangedPartOfTheHierarchy) {
  MakeEventSystem();
  eng::Canvas* canvas = MakeCanvas();
  eng::Image* parent = MakeImage("P", canvas->transform(), 0, 0, 600, 300);
  eng::Image* a = MakeImage("A", parent->transform(), 0, 0, 200, 200);
  eng::Image* b = MakeImage("B", parent->transform(), 300, 0, 200, 200);
  parent->gameObject().AddComponent<Recorder>(&log, "P");
  a->gameObject().AddComponent<Recorder>(&log, "A");
  b->gameObject().AddComponent<Recorder>(&log, "B");
  app().input().set_mousePresent(true);
  app().input().MouseMove({100, 100});
  app().RunFrames(1);
  EXPECT_EQ(log, (Log{"A.enter", "P.enter"}));
  log.clear();
  app().input().MouseMove({400, 100});
  app().RunFrames(1);
  EXPECT_EQ(log, (Log{"A.exit", "B.enter"}));
  log.clear();
  app().input().MouseMove({1000, 600});
  app().RunFrames(1);
  EXPECT_EQ(log, (Log{"B.exit", "P.exit"}));
}

// The press is on "Hold" and the lift at (800, 500), far outside it. The object that got the down
// must still get its up, or it would stay held, but it gets no click.
TEST_F(UiEvents, UpGoesToThePressedObjectWhereverThePointerIsReleased) {
  MakeEventSystem();
  eng::Canvas* canvas = MakeCanvas();
  eng::Image* hold = MakeImage("Hold", canvas->transform(), 0, 0, 200, 200);
  auto* trigger = hold->gameObject().AddComponent<eng::EventTrigger>();
  trigger->onPointerDown.Add(
      [this](eng::PointerEventData& d) { log.push_back("down " + std::to_string(d.pointerId)); });
  trigger->onPointerUp.Add([this](eng::PointerEventData&) { log.push_back("up"); });
  trigger->onPointerClick.Add([this](eng::PointerEventData&) { log.push_back("click"); });
  // Finger 2 is used instead of the default 0 so that "down 2" proves the real pointer id is
  // passed on.
  app().Press({100, 100}, 2);
  app().RunFrames(1);
  app().Move({800, 500}, 2);
  app().RunFrames(1);
  app().Release({800, 500}, 2);
  app().RunFrames(1);
  EXPECT_EQ(log, (Log{"down 2", "up"}));
}

// Two enabled systems must not both deliver. Disabling the first hands over to the second, and
// with both disabled a tap reaches nobody.
TEST_F(UiEvents, OnlyTheFirstEnabledEventSystemWorks) {
  EventSystem* first = MakeEventSystem();
  EventSystem* second = MakeEventSystem();
  EXPECT_EQ(EventSystem::Current(), first);
  eng::Canvas* canvas = MakeCanvas();
  eng::Image* img = MakeImage("Img", canvas->transform(), 0, 0, 200, 200);
  img->gameObject().AddComponent<Recorder>(&log, "I");
  Tap({100, 100});
  EXPECT_EQ(std::count(log.begin(), log.end(), "I.click"), 1) << "delivered once, not once per system";
  first->set_enabled(false);
  EXPECT_EQ(EventSystem::Current(), second);
  log.clear();
  Tap({100, 100});
  EXPECT_EQ(std::count(log.begin(), log.end(), "I.click"), 1);
  second->set_enabled(false);
  log.clear();
  Tap({100, 100});
  EXPECT_TRUE(log.empty());
}

// A click listener disables the system and destroys its own button while a second finger is still
// waiting for its release. Delivery has to stop there without touching what was destroyed.
TEST_F(UiEvents, HandlersMayDisableTheEventSystemAndDestroyWhatWasHit) {
  EventSystem* es = MakeEventSystem();
  eng::Canvas* canvas = MakeCanvas();
  eng::Image* img = MakeImage("Quit", canvas->transform(), 0, 0, 200, 200);
  auto* button = img->gameObject().AddComponent<eng::Button>();
  // Captures by reference are fine since the listener runs while this test body is active. After
  // the click, img and button must no longer be used.
  button->onClick.Add([&] {
    log.push_back("click");
    es->set_enabled(false);
    eng::Destroy(&img->gameObject());
  });
  eng::Image* other = MakeImage("Other", canvas->transform(), 600, 0, 200, 200);
  other->gameObject().AddComponent<Recorder>(&log, "O");

  app().Press({100, 100}, 0);
  app().Press({700, 100}, 1);
  app().RunFrames(1);
  // Both fingers lift before the next frame, finger 0 first, so the system is disabled with finger
  // 1's release still undelivered.
  app().Release({100, 100}, 0);
  app().Release({700, 100}, 1);
  app().RunFrames(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "O.click"), 0) << "nothing is delivered once disabled";
  EXPECT_FALSE(EventSystem::IsPointerOverUI(1));

  // After enabling again, finger 1 must start from nothing: the exact list of five notices would
  // show any leftover press or hover from the interrupted one.
  es->set_enabled(true);
  log.clear();
  Tap({700, 100}, 1);
  EXPECT_EQ(log, (Log{"O.enter", "O.down", "O.up", "O.click", "O.exit"}));
}

}  // namespace
