// CustomUIButton (debounce, log line, press and release looks, once, click
// sound), the back-key stack and the chapter exit button, all pressed
// through the real UI event system of the headless app.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/templates/widgets/ui_kit.h"
#include "eng/audio/audio_source.h"
#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "game/core/custom_scene_manager.h"
#include "game/core/game_manager.h"
#include "game/ui/back_key.h"
#include "game/ui/custom_ui_button.h"
#include "game/ui/exit_game_button.h"
#include "game/ui/popup.h"
#include "popup_fixture.h"

namespace {

using nautilo::BackKey;
using nautilo::GameManager;
using Velmo::Module::Core::CustomUIButton;

// --- CustomUIButton ----------------------------------------------------------

class CustomButtonTest : public popup_test::PopupTest {
protected:
  // The recorders are attached once the object is active again, and a frame runs before the test
  // body, so each test starts with an empty events_ and a button that has been through one update.
  CustomButtonTest() {
    eng::RectTransform& canvas = popup_test::OverlayCanvas();
    rect_ = nautilo::content::CreateRect("Button", canvas, {0.5f, 0.5f}, {0, 0}, {400, 200});
    image_ = nautilo::content::AddImage(*rect_, "", nautilo::content::kSeaBlue);
    rect_->gameObject().SetActive(false);  // settings first, as a template does
    button_ = rect_->gameObject().AddComponent<CustomUIButton>();
    button_->scaleTarget = image_;
    rect_->gameObject().SetActive(true);
    button_->onPress.Add([this] { events_.push_back("press"); });
    button_->onRelease.Add([this] { events_.push_back("release"); });
    button_->onComplete.Add([this] { events_.push_back("complete"); });
    Frames(1);
  }
  eng::Vec2 Centre() const { return popup_test::ScreenCentre(*rect_); }
  // Counts since the last logs().Clear(), so a test that loops over cases has to clear the log for
  // each one.
  int TooFast() { return logs().Count(eng::LogLevel::Info, CustomUIButton::TOO_FAST_MESSAGE); }
  // Sources are told apart by the name of their object, so other audio in the scene is not
  // counted. An object already queued for destruction counts as gone, even though it can still be
  // found until the destruction is carried out.
  int SoundObjects() {
    int n = 0;
    for (eng::AudioSource* s : eng::FindObjectsOfType<eng::AudioSource>(true))
      if (s->gameObject().name() == CustomUIButton::SOUND_OBJECT_NAME && !s->gameObject().IsDestroyPending()) ++n;
    return n;
  }

  eng::RectTransform* rect_ = nullptr;
  eng::Image* image_ = nullptr;
  CustomUIButton* button_ = nullptr;
  // Callback names in the order they fired. Tests compare the whole list, so an extra, missing or
  // reordered callback fails as well.
  std::vector<std::string> events_;
};

TEST_F(CustomButtonTest, APressTooSoonAfterTheLastIsIgnoredWithItsLogLine) {
  struct Case {
    const char* name;
    int framesBetween;  // 1/30 s each, from one press to the next
    bool accepted;
  };
  // At 1/30 s a frame, 9 frames are 0.3 s and 36 frames are 1.2 s. The two cases bracket the
  // allowed interval without pinning its exact value.
  const Case cases[] = {{"300 ms", 9, false}, {"1.2 s", 36, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    logs().Clear();
    // 40 frames are about 1.33 s, longer than the 1.2 s gap that the second case expects to be
    // accepted. Without this wait the first tap of the second case could itself be refused as too
    // fast.
    Frames(40);           // past any earlier press
    app().Tap(Centre());  // 2 frames
    // The tap above already used two of the frames between the presses: for 300 ms, 2 + 7 gives
    // the 9 that the case names.
    Frames(c.framesBetween - 2);
    app().Tap(Centre());
    const std::vector<std::string> once{"press", "release", "complete"};
    std::vector<std::string> expected = once;
    // An accepted second tap gives six entries, the same three twice. A refused one gives four:
    // press, release, complete, release.
    if (c.accepted) expected.insert(expected.end(), once.begin(), once.end());
    else expected.push_back("release");  // the ignored press still releases, without completing
    EXPECT_EQ(events_, expected);
    EXPECT_EQ(TooFast(), c.accepted ? 0 : 1) << logs().Dump();
  }
}

TEST_F(CustomButtonTest, ShrinksWhilePressedGrowsBackAndPlaysTheClickSound) {
  // Taken before the press, as the checks compare against the resting size. With isBasedScale left
  // alone, the press look changes the size of the rect; the scale-based test below looks at
  // localScale instead.
  const eng::Vec2 size = rect_->size();
  app().Press(Centre());
  Frames(12);  // 0.4 s > SCALING_DURATION
  EXPECT_NEAR(rect_->size().x, size.x * CustomUIButton::ACTIVE_SIZE, 0.5f);
  EXPECT_NEAR(rect_->size().y, size.y * CustomUIButton::ACTIVE_SIZE, 0.5f);
  EXPECT_EQ(SoundObjects(), 1) << "one throw-away source for the click";
  // The assertion ends the test here if there is no source, because the lines below dereference
  // it.
  ASSERT_NE(button_->audioSource.get(), nullptr);
  // A source that no longer reports playing still passes as long as it holds its clip, so the
  // check does not depend on how far playback has come.
  EXPECT_TRUE(button_->audioSource->isPlaying() || button_->audioSource->clip() != nullptr);
  app().Release(Centre());
  Frames(12);
  EXPECT_NEAR(rect_->size().x, size.x, 0.5f);
  EXPECT_EQ(events_, (std::vector<std::string>{"press", "release", "complete"}));
  // The source goes once the clip is over (its length + 1 s).
  const float wait = static_cast<float>(button_->audioSource->clip()->length()) + 1.1f;
  // The cast drops the fraction and the added frame makes up for it. A clip of 0.25 s, for
  // example, gives a wait of 1.35 s, which is 40.5 frames, cut to 40 and raised to 41. The 1.1
  // leaves 0.1 s beyond the moment of removal.
  Frames(static_cast<int>(wait * 30) + 1);
  EXPECT_EQ(SoundObjects(), 0);
}

// Replaces the fixture's button with one in scale mode. The recorders for press and release
// belonged to the old component and only the one for complete is added again, which is why the
// final list holds a single entry.
TEST_F(CustomButtonTest, ScaleBasedPressWorksPausedAndKeepsThePivotAndThePlace) {
  // A button pivoted at its top-left corner, scaled around its centre.
  eng::Destroy(button_);
  // Gives the destruction a frame to finish, so that the old and the new button do not both answer
  // the same press.
  Frames(1);
  rect_->set_pivot({0, 1});
  rect_->gameObject().SetActive(false);
  button_ = rect_->gameObject().AddComponent<CustomUIButton>();
  button_->scaleTarget = image_;
  button_->isBasedScale = true;
  rect_->gameObject().SetActive(true);
  button_->onComplete.Add([this] { events_.push_back("complete"); });
  // Measured after the pivot change, because moving the pivot shifts the rect on screen. A centre
  // taken earlier would make the comparisons below fail for the wrong reason.
  const eng::Vec2 centre = Centre();

  // An animation driven by scaled time would stand still from here on, and localScale would stay
  // at 1.
  eng::Time::setTimeScale(0);  // popups and panels answer in a paused game
  app().Press(centre);
  Frames(12);
  EXPECT_NEAR(rect_->localScale().x, CustomUIButton::ACTIVE_SIZE, 1e-3f);
  // Scaling around the top-left pivot would drag the centre along: at a scale of 0.9, a 400 x 200
  // rect would have its centre 20 units further left and 10 higher. The half-unit tolerance
  // catches that.
  EXPECT_NEAR(Centre().x, centre.x, 0.5f) << "it shrinks in place";
  EXPECT_NEAR(Centre().y, centre.y, 0.5f);
  app().Release(centre);
  Frames(12);
  EXPECT_NEAR(rect_->localScale().x, 1.0f, 1e-3f);
  // The pivot must read as the template set it once the release is over, whatever the animation
  // did with it in between.
  EXPECT_EQ(rect_->pivot(), (eng::Vec2{0, 1}));
  EXPECT_NEAR(Centre().x, centre.x, 0.5f);
  EXPECT_EQ(events_, std::vector<std::string>{"complete"});
}

TEST_F(CustomButtonTest, LeavingBeforeTheReleaseReleasesWithoutCompleting) {
  app().Press(Centre());
  Frames(12);
  // The button reaches 200 to each side of its centre, so an offset of 600 lands well outside it.
  // The finger stays down, so the size check below sees the effect of leaving alone.
  app().Move(Centre() + eng::Vec2{600, 0});  // off the button
  Frames(12);
  EXPECT_NEAR(rect_->size().x, 400.0f, 0.5f) << "the release look plays at the exit";
  app().Release(Centre() + eng::Vec2{600, 0});
  Frames(1);
  // A single "release" is expected: leaving the button already reported it, and lifting the finger
  // outside must not add a second one or a "complete".
  EXPECT_EQ(events_, (std::vector<std::string>{"press", "release"}));
}

TEST_F(CustomButtonTest, OnceCompletesOnlyOncePerEnabling) {
  button_->once = true;
  // With no minimum interval, the quick second tap cannot be refused as too fast, so only the once
  // flag can hold it back.
  button_->pressAllowElapsedMilliSec = 0;
  // Counts over the whole test, as events_ is not cleared in between. The 2 at the end is
  // therefore one completion from each enabling.
  auto completes = [this] { return static_cast<int>(std::count(events_.begin(), events_.end(), "complete")); };
  app().Tap(Centre());
  app().Tap(Centre());
  EXPECT_EQ(completes(), 1);
  EXPECT_TRUE(button_->PlayedOnce);
  // Switching the component off and on again is what clears PlayedOnce. Of the two taps that
  // follow, again only the first completes.
  button_->set_enabled(false);
  button_->set_enabled(true);
  EXPECT_FALSE(button_->PlayedOnce);
  app().Tap(Centre());
  app().Tap(Centre());
  EXPECT_EQ(completes(), 2);
}

TEST_F(CustomButtonTest, NotInteractableIgnoresEveryNotice) {
  button_->Interactouble = false;
  app().Tap(Centre());
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(SoundObjects(), 0);
}

// --- BackKey -----------------------------------------------------------------

class BackKeyTest : public popup_test::PopupTest {
protected:
  // An object with a BackKey whose action records `name`.
  eng::GameObject* Screen(const std::string& name, eng::GameObject* parent = nullptr) {
    auto* go = eng::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    // The name is captured by copy, because the action runs long after the caller's string may be
    // gone.
    go->AddComponent<BackKey>()->action.Add([this, name] { acted_.push_back(name); });
    return go;
  }
  // Press and release each get a frame of their own, so the app sees two separate states. The
  // action belongs to the release.
  void PressBack() {
    app().input().BackKey(true);
    Frames(1);
    app().input().BackKey(false);
    Frames(1);
  }
  std::vector<std::string> acted_;
};

TEST_F(BackKeyTest, NewestActiveRegistrationWinsOnePerRelease) {
  Screen("Title");
  eng::GameObject* popup = Screen("Popup");
  Screen("Second BackKey on the title")->SetActive(false);  // switched off: skipped
  PressBack();
  EXPECT_EQ(acted_, std::vector<std::string>{"Popup"}) << "one action per release, the newest active one";
  eng::Destroy(popup);  // the popup closes
  Frames(1);
  PressBack();
  EXPECT_EQ(acted_, (std::vector<std::string>{"Popup", "Title"}));
}

TEST_F(BackKeyTest, PressingDownAloneDoesNothing) {
  Screen("Title");
  app().input().BackKey(true);
  // Holding the key for several frames must neither trigger the action nor repeat it; the single
  // entry at the end comes from the release.
  Frames(3);
  EXPECT_TRUE(acted_.empty());
  app().input().BackKey(false);
  Frames(1);
  EXPECT_EQ(acted_, std::vector<std::string>{"Title"});
}

TEST_F(BackKeyTest, IgnoredWhileTheAppMustQuit) {
  Screen("Title");
  GameManager::ApplicationQuit = true;
  PressBack();
  EXPECT_TRUE(acted_.empty());
  // The press made during the quit state is dropped rather than kept for later: after the flag is
  // cleared, one more press yields exactly one entry.
  GameManager::ApplicationQuit = false;
  PressBack();
  EXPECT_EQ(acted_, std::vector<std::string>{"Title"});
}

TEST_F(BackKeyTest, SwitchedOffDirectlyKeepsItsPlaceThroughAParentItLosesIt) {
  eng::GameObject* title = Screen("Title");
  eng::GameObject* panel = Screen("Panel");
  eng::GameObject* holder = eng::GameObject::Create("Holder");
  eng::GameObject* child = Screen("Child", holder);
  // Title, Panel and Child are registered. Holder has no BackKey and does not count.
  EXPECT_EQ(BackKey::backKeys->size(), 3u);
  panel->SetActive(false);
  EXPECT_EQ(BackKey::backKeys->size(), 3u) << "an object switched off directly keeps its registration";
  holder->SetActive(false);
  EXPECT_EQ(BackKey::backKeys->size(), 2u) << "switched off through a parent, it loses it";
  // Panel is still on the list and newer than Title, but it is inactive, so the search passes over
  // it to Title.
  PressBack();
  EXPECT_EQ(acted_, std::vector<std::string>{"Title"});
  panel->SetActive(true);  // registers again, as the newest
  PressBack();
  EXPECT_EQ(acted_, (std::vector<std::string>{"Title", "Panel"}));
  title->GetComponent<BackKey>()->set_enabled(false);
  // The kept entry of Panel and its new registration both count: Title and Panel make 2, switching
  // Panel on again makes 3, and losing Title leaves 2. Code that reads the list must therefore
  // expect the same key twice.
  EXPECT_EQ(BackKey::backKeys->size(), 2u) << "a disabled component on an active object loses it";
  (void)child;
}

// --- ExitGameButton ----------------------------------------------------------

TEST_F(BackKeyTest, ExitButtonPausesAsksAndResumesHoweverThePopupCloses) {
  struct Case {
    const char* name;
    int button;
    bool leaves;
  };
  // The number is the popup's button index: 0 confirms and leaves, 1 declines and stays.
  const Case cases[] = {{"yes", 0, true}, {"no", 1, false}};
  eng::SceneManager::Register("Lobby", [] {});  // the way back leads there
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs().Clear();
    eng::RectTransform& canvas = popup_test::OverlayCanvas();
    eng::Button* exit = nautilo::content::CreatePillButton("Exit", canvas, {0, 1}, {250, -120}, "blue");
    exit->gameObject().AddComponent<nautilo::ExitGameButton>();
    // A handle reads null once its object is destroyed. The "yes" case removes the exit button, so
    // a plain pointer would dangle by the time of the check below.
    eng::Handle<eng::GameObject> exitObject(&exit->gameObject());
    Frames(1);
    TapOn(static_cast<eng::RectTransform&>(exit->transform()));
    EXPECT_TRUE(GameManager::IsPause);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    nautilo::Popup* popup = eng::FindObjectOfType<nautilo::Popup>();
    ASSERT_NE(popup, nullptr);
    Frames(12);  // the pop-in runs on real time
    TapOn(static_cast<eng::RectTransform&>(popup->Button(c.button).transform()));
    EXPECT_EQ(eng::FindObjectOfType<nautilo::Popup>(), nullptr);
    EXPECT_FALSE(GameManager::IsPause);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(exitObject.get() == nullptr, c.leaves);
    // "Yes" has the registry load the lobby (the fade and ad request follow once it is ready).
    const bool lobbyLoading = nautilo::CustomSceneManager::IsInstanceExist() &&
                              nautilo::CustomSceneManager::Instance()->loadingSceneName() == "Lobby";
    EXPECT_EQ(lobbyLoading, c.leaves);
    // Each case builds its own canvas and exit button. Without this, the button that survives "no"
    // and the old canvases would carry over into whatever runs next.
    eng::Destroy(&canvas.gameObject());
    Frames(1);
  }
  // The registration is made through a static call and does not belong to the fixture, so it is
  // taken back by hand.
  eng::SceneManager::Unregister("Lobby");
}

}  // namespace
