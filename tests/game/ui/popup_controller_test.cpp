/*
 * Opens popups by key in a headless run and checks what they show, how they close and what happens
 * on bad input. A test gets a popup from PopupController, gives its buttons actions, and steps
 * frames so that the close is wired and the destruction takes effect. Popups that a test closes
 * are held in eng::Handle, which turns false once they are gone. The language, the time scale and
 * the configuration map are shared by the whole run, so a test sets what it needs before it opens
 * a popup, and the fixture resets the run before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/error.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "eng/ui/button.h"
#include "eng/ui/canvas.h"
#include "eng/ui/event_system.h"
#include "eng/ui/graphic.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/ui/popup.h"
#include "game/ui/popup_controller.h"
#include "game/ui/popup_score.h"
#include "popup_fixture.h"

namespace {

using nautilo::ELanguage;
using nautilo::GameManager;
using nautilo::Popup;
using nautilo::Popup_Score;
using nautilo::PopupController;
using popup_test::PopupTest;

std::string Word(const std::string& key, ELanguage language) { return nautilo::DataManager::GetWord(key, language); }

// The button must have a Text somewhere below it, since the result is used unchecked.
std::string Label(Popup& popup, int button) {
  return popup.Button(button).GetComponentInChildren<eng::Text>(true)->text();
}

// Counts popups still meant to exist. One whose destruction is already requested can still be
// found for a while, so it is left out, and a test can look for leftovers without waiting a frame.
int LivePopups() {
  int n = 0;
  for (Popup* p : eng::FindObjectsOfType<Popup>(true))
    if (!p->IsDestroyPending()) ++n;
  return n;
}

// --- the keys code opens ----------------------------------------------------

struct KeyCase {
  const char* key;
  // Also decides the expected class: a path that begins with "Score" must give a Popup_Score.
  const char* templatePath;
  int buttons;
  // This and the labels are word keys, not texts; the test looks them up in the language of the
  // case.
  const char* message;
  const char* label1;
  const char* label2;  // "" for one button
};

// Four keys in two languages give eight tests.
class PopupKeyTable : public PopupTest, public ::testing::WithParamInterface<std::tuple<KeyCase, ELanguage>> {};

TEST_P(PopupKeyTable, OpensItsTemplateWithItsWordsInTheCurrentLanguage) {
  const auto& [c, language] = GetParam();
  // Set before the popup is opened, because its texts are looked up once, while it is filled.
  GameManager::Language = language;
  Popup* popup = PopupController::GetPopupByKey(c.key);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(eng::Templates::PathOf(&popup->gameObject()), c.templatePath);
  EXPECT_EQ(popup->buttonCount(), c.buttons);
  EXPECT_EQ(popup->mainText->text(), Word(c.message, language));
  EXPECT_EQ(Label(*popup, 0), Word(c.label1, language));
  // A one-button popup has no index 1, so its second label is not read.
  if (c.buttons > 1) {
    EXPECT_EQ(Label(*popup, 1), Word(c.label2, language));
  }
  // Comparing two booleans checks both directions: ScoreAgainPopup must cast to Popup_Score, and
  // TwoButtonPopup must not.
  const bool score = std::string(c.templatePath).starts_with("Score");
  EXPECT_EQ(dynamic_cast<Popup_Score*>(popup) != nullptr, score);
  // Opened in the active scene, not among the run-long managers.
  EXPECT_EQ(popup->gameObject().scene(), eng::World::Current().activeScene());
}

INSTANTIATE_TEST_SUITE_P(
    KeysUsedByCode, PopupKeyTable,
    ::testing::Combine(
        ::testing::Values(KeyCase{"internet_disconnected", "InternetPopup", 1, "popup_internet_msg", "btn_ok", ""},
                          KeyCase{"game_quit", "TwoButtonPopup", 2, "popup_quit_msg", "btn_yes", "btn_no"},
                          KeyCase{"force_update", "OneButtonPopup", 1, "popup_update_msg", "btn_update", ""},
                          KeyCase{"score_again", "ScoreAgainPopup", 2, "popup_score_msg", "btn_next", "btn_again"}),
        ::testing::Values(ELanguage::Korean, ELanguage::English)),
    [](const auto& param) {
  // Gives names such as game_quit_ko. The keys hold only letters and underscores, which gtest
  // accepts in a parameter name.
  std::string name = std::get<0>(param.param).key;
  return name + (std::get<1>(param.param) == ELanguage::Korean ? "_ko" : "_en");
    });

// --- closing ----------------------------------------------------------------

TEST_F(PopupTest, TheCallersActionRunsBeforeThePopupClosesAndDestroyedComesAfter) {
  // Each entry records its place in the order, and the first one also whether the popup was alive.
  // The action captures the handle by reference, so it is read at the press and not when the
  // action is set.
  std::vector<std::string> order;
  eng::Handle<Popup> popup = PopupController::GetPopupByKey("game_quit");
  popup->SetButtonAction(0, [&] { order.push_back(popup ? "action, popup open" : "action, popup gone"); });
  popup->onPopupDestroyed.Add([&] { order.push_back("destroyed"); });
  Frames(12);  // first frame wires the close; the pop-in ends
  eng::Handle<eng::RectTransform> yes(dynamic_cast<eng::RectTransform*>(&popup->Button(0).transform()));
  TapOn(*yes);
  // The whole list is compared, so a missing, doubled or swapped entry fails.
  EXPECT_EQ(order, (std::vector<std::string>{"action, popup open", "destroyed"}));
  EXPECT_FALSE(popup);
  EXPECT_EQ(LivePopups(), 0);
}

// The close is normally wired in the popup's first frame, which has not run yet here, and the
// press must still end in a close. The caller's action runs inside ClickButton, so pressed is 1
// before any frame.
TEST_F(PopupTest, ClickButtonBeforeTheFirstFrameClosesAsAPressWould) {
  int pressed = 0, destroyed = 0;
  eng::Handle<Popup> popup = PopupController::GetPopupByKey("force_update");
  popup->SetButtonAction(0, [&] { ++pressed; });
  popup->onPopupDestroyed.Add([&] { ++destroyed; });
  popup->ClickButton(0);
  EXPECT_EQ(pressed, 1);
  // Two frames also let the usual first-frame wiring happen, if it still can; a second close or
  // press would show in the counts below.
  Frames(2);
  EXPECT_FALSE(popup);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(pressed, 1);  // the close was wired once, not twice
}

// ClickButton runs the button's list even when a touch could not reach it. The first case hides
// the button but keeps it interactable, the second does the reverse, so each condition is tested
// alone.
TEST_F(PopupTest, ClickButtonRunsTheListOfAButtonThatIsHiddenOrSwitchedOff) {
  struct Case {
    const char* name;
    bool hidden, interactable;
  };
  for (const Case c : {Case{"hidden", true, true}, Case{"not interactable", false, false}}) {
    SCOPED_TRACE(c.name);
    int pressed = 0;
    eng::Handle<Popup> popup = PopupController::GetPopupByKey("game_quit");
    popup->SetButtonAction(1, [&] { ++pressed; });
    // Puts the close on the list before the button is changed.
    Frames(1);
    eng::Button& no = popup->Button(1);
    if (c.hidden) no.gameObject().SetActive(false);
    no.set_interactable(c.interactable);
    popup->ClickButton(1);
    EXPECT_EQ(pressed, 1);
    Frames(1);
    EXPECT_FALSE(popup) << "the close on the list ran too";
  }
}

TEST_F(PopupTest, AHandlerRemovedBeforeTheCloseIsNotCalled) {
  int calls = 0;
  eng::Handle<Popup> popup = PopupController::GetPopupByKey("force_update");
  // Add returns the token that takes this one handler off again; true from Remove means it was
  // found.
  const eng::Subscription s = popup->onPopupDestroyed.Add([&] { ++calls; });
  EXPECT_TRUE(popup->onPopupDestroyed.Remove(s));
  Frames(1);
  popup->ClickButton(0);
  Frames(1);
  EXPECT_FALSE(popup);
  EXPECT_EQ(calls, 0);
}

// The later popup is closed first. The older one must stay active and then still answer its own
// button.
TEST_F(PopupTest, SeveralPopupsAreIndependent) {
  eng::Handle<Popup> first = PopupController::GetPopupByKey("internet_disconnected");
  eng::Handle<Popup> second = PopupController::GetPopupByKey("game_quit");
  Frames(2);
  second->ClickButton(1);
  Frames(1);
  EXPECT_FALSE(second);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->gameObject().activeInHierarchy());
  first->ClickButton(0);
  Frames(1);
  EXPECT_FALSE(first);
}

// This popup has one button, so 0 is its only index: 1 is just past the end and -1 lies before the
// start.
TEST_F(PopupTest, AButtonIndexThePopupLacksIsAnArgumentError) {
  Popup* popup = PopupController::GetPopupByKey("force_update");
  EXPECT_THROW(popup->SetButtonAction(1, [] {}), eng::ArgumentError);
  EXPECT_THROW(popup->SetButtonText(-1, "x"), eng::ArgumentError);
}

// --- failures ---------------------------------------------------------------

TEST_F(PopupTest, AnUnknownKeyThrowsATypedErrorNamingTheKey) {
  // Written out instead of EXPECT_THROW, because the error's key and message are read afterwards.
  try {
    PopupController::GetPopupByKey("no_such_popup");
    FAIL() << "no error";
  } catch (const eng::MissingKeyError& e) {
    EXPECT_EQ(e.key(), "no_such_popup");
    EXPECT_NE(std::string(e.what()).find("no_such_popup"), std::string::npos);
  }
  // No frame has run since the error, so a popup made before the key was found missing would still
  // be counted unless its destruction was requested.
  EXPECT_EQ(LivePopups(), 0);
}

// The error leaves the handler at the failing call, so the line after it never runs. It must end
// up as one logged error instead of stopping the frame loop.
TEST_F(PopupTest, AnUnknownKeyInsideAHandlerIsLoggedAndTheFrameGoesOn) {
  bool after = false;
  InNextFrame([&] {
    PopupController::GetPopupByKey("no_such_popup");
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_EQ(logs().Count(eng::LogLevel::Error, "no_such_popup"), 1) << logs().Dump();
  Frames(3);  // the game goes on, and can still open real popups
  EXPECT_NE(PopupController::GetPopupByKey("game_quit"), nullptr);
}

TEST_F(PopupTest, AWordKeyTheTableLacksLeavesNoHalfFilledPopup) {
  PopupController::Instance();  // reads the configurations
  nautilo::PopupData broken;
  broken.key = "broken_words";
  broken.popupModel = nautilo::EPopupModel::OneButton;
  broken.mainWordKey = "popup_quit_msg";
  // The main word exists and this one does not, so filling fails halfway, with the key and the
  // model already accepted.
  broken.btn1WordKey = "no_such_word";
  (*PopupController::popupConfigs)[broken.key] = broken;
  try {
    PopupController::GetPopupByKey("broken_words");
    FAIL() << "no error";
  } catch (const eng::MissingKeyError& e) {
    EXPECT_EQ(e.key(), "no_such_word");
  }
  Frames(1);
  EXPECT_EQ(LivePopups(), 0);
}

// --- filling ----------------------------------------------------------------

TEST_F(PopupTest, WithoutSizeOrFontSizeTheTemplatesOwnAreKept) {
  Popup* popup = PopupController::GetPopupByKey("game_quit");
  // A size of (0, 0) means that none is configured. If the game's own entry had one, the rest of
  // this test would prove nothing, hence the ASSERT.
  ASSERT_EQ(PopupController::Instance()->ConfigOf("game_quit").popupSize, eng::Vec2(0, 0));
  EXPECT_EQ(popup->Panel()->size(), nautilo::content::kMessagePanelSize);
  // Compares with the loaded template and not with a number, so a new font size in the template
  // needs no change here.
  const Popup* prototype = eng::Resources::Load<eng::Template>("TwoButtonPopup")->GetComponent<Popup>();
  EXPECT_EQ(popup->mainText->fontSize(), prototype->mainText->fontSize());
  // If the template's own size were 44, the next test would pass even with the configured size
  // ignored.
  EXPECT_NE(popup->mainText->fontSize(), 44);  // the value the next test configures
}

TEST_F(PopupTest, SizeAndFontSizeFromTheConfigurationAreApplied) {
  // popupConfigs is dereferenced below, so the controller must have read the configurations first.
  PopupController::Instance();
  // A copy of a working entry under a new key: only the two sizes differ, and game_quit itself
  // stays as it was read.
  nautilo::PopupData sized = PopupController::Instance()->ConfigOf("game_quit");
  sized.key = "sized";
  sized.popupSize = {900, 560};
  sized.mainFontSize = 44;
  (*PopupController::popupConfigs)[sized.key] = sized;
  Popup* popup = PopupController::GetPopupByKey("sized");
  EXPECT_EQ(popup->Panel()->size(), eng::Vec2(900, 560));
  EXPECT_EQ(popup->mainText->fontSize(), 44);
  // The template itself is not changed: the next popup has its own size again.
  EXPECT_EQ(PopupController::GetPopupByKey("game_quit")->Panel()->size(), nautilo::content::kMessagePanelSize);
}

TEST_F(PopupTest, TextsAreFilledOnceAndALanguageChangeLeavesThemAlone) {
  GameManager::Language = ELanguage::Korean;
  Popup* popup = PopupController::GetPopupByKey("game_quit");
  // Copies, so they keep the old words even if the popup were to rewrite its texts.
  const std::string message = popup->mainText->text();
  const std::string yes = Label(*popup, 0);
  // Unchanged texts mean something only if the popup started in Korean.
  ASSERT_EQ(message, Word("popup_quit_msg", ELanguage::Korean));
  Frames(2);
  GameManager::SetLanguage(ELanguage::English);
  Frames(2);
  EXPECT_EQ(popup->mainText->text(), message);
  EXPECT_EQ(Label(*popup, 0), yes);
  // A popup opened now is in the new language.
  EXPECT_EQ(PopupController::GetPopupByKey("game_quit")->mainText->text(), Word("popup_quit_msg", ELanguage::English));
}

TEST_F(PopupTest, ScorePopupShowsTheFirstStarsAndAThreeDigitScore) {
  auto* popup = dynamic_cast<Popup_Score*>(PopupController::GetPopupByKey("score_again"));
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->stars.size(), 3u);
  // Reads the stars in their order, so {true, true, false} means the first two and not just any
  // two.
  auto shown = [&] {
    std::vector<bool> s;
    for (auto& star : popup->stars) s.push_back(star->activeSelf());
    return s;
  };
  popup->SetStar(2);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
  // Going from 2 to 0 shows that stars are switched off again, not only on.
  popup->SetStar(0);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
  // More than the three stars there are: all of them show.
  popup->SetStar(5);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
  // 7 is filled up with zeros to three digits; 120 has them already.
  popup->SetScore(7);
  EXPECT_EQ(popup->scoreText->text(), "007");
  popup->SetScore(120);
  EXPECT_EQ(popup->scoreText->text(), "120");
}

// --- the quit popup while the game is paused --------------------------------

class PausedQuitTest : public PopupTest, public ::testing::WithParamInterface<bool> {};

// Game time stands still at scale 0, so a pop-in that ran on it would never get past its first
// frame. Pausing before and after the opening must give the same result.
TEST_P(PausedQuitTest, IsFullyShownAndAnswersATapAtTimeScaleZero) {
  const bool pauseFirst = GetParam();
  bool quit = false;
  eng::Handle<Popup> popup;
  InNextFrame([&] {
    // What the back key does: open, pause, resume when it is gone.
    if (pauseFirst) GameManager::Pause();
    popup = PopupController::GetPopupByKey("game_quit");
    popup->SetButtonAction(0, [&] { quit = true; });
    // Resuming hangs on the popup's end and not on a button, so it does not matter which one
    // closed it.
    popup->onPopupDestroyed.Add([] { GameManager::Resume(); });
    if (!pauseFirst) GameManager::Pause();
  });
  // If game time still ran, the checks below would pass without showing anything about a pause.
  ASSERT_EQ(eng::Time::timeScale(), 0.0f);
  Frames(12);  // 0.4 s of real time, none of game time
  ASSERT_TRUE(popup);
  eng::Transform* panel = popup->Panel();
  EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(panel->localScale().y, 1.0f, 1e-4f);
  // The scale could be near 1 in passing; with no tween left, the pop-in is really over.
  EXPECT_FALSE(eng::Tweens::IsTweening(panel));
  // Everything but the see-through backdrop is drawn opaque: no fade waits on game time.
  for (eng::Graphic* g : popup->gameObject().GetComponentsInChildren<eng::Graphic>()) {
    if (g->gameObject().name() != "Dim") {
      EXPECT_FLOAT_EQ(g->color().a, 1.0f) << g->gameObject().name();
    }
  }
  // The backdrop takes a touch beside the panel; the game behind gets none.
  const eng::RaycastResult beside = eng::EventSystem::RaycastTop({20, 20});
  // The name is read through this pointer next. Null would mean that the touch met no UI at all.
  ASSERT_NE(beside.gameObject.get(), nullptr);
  EXPECT_EQ(beside.gameObject->name(), "Dim");

  TapOn(dynamic_cast<eng::RectTransform&>(popup->Button(1).transform()));  // "No": play on
  EXPECT_FALSE(popup);
  // The second button got no action from the caller, so only the close runs, and with it the
  // handler that resumes the game.
  EXPECT_FALSE(quit);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(GameManager::IsPause);
}

INSTANTIATE_TEST_SUITE_P(PauseBeforeOrAfterOpening, PausedQuitTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "PausedFirst" : "PausedAfter"; });

// --- every template ---------------------------------------------------------

class TemplateTable : public PopupTest, public ::testing::WithParamInterface<const char*> {};

// Builds each popup straight from its template, without the controller, so the checks see it
// before words or sizes from a configuration are filled in.
TEST_P(TemplateTable, HasItsPopupBigButtonsWithLabelsAndADimmedBackdrop) {
  const std::string path = GetParam();
  eng::GameObject* go = eng::Instantiate(*eng::Resources::Load<eng::Template>(path));
  auto* popup = go->GetComponent<Popup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(dynamic_cast<Popup_Score*>(popup) != nullptr, path.starts_with("Score"));
  ASSERT_NE(popup->Panel(), nullptr);
  // The || binds tighter than the ?:, so "Two..." and ScoreAgainPopup expect 2 and the rest 1,
  // ScorePopup included.
  EXPECT_EQ(popup->buttonCount(), path.starts_with("Two") || path == "ScoreAgainPopup" ? 2 : 1);
  for (int i = 0; i < popup->buttonCount(); ++i) {
    // A cast to a reference throws when the transform is of another type, which fails the test
    // too.
    auto& rt = dynamic_cast<eng::RectTransform&>(popup->Button(i).transform());
    EXPECT_GE(rt.size().x, 160.0f);
    EXPECT_GE(rt.size().y, 160.0f);
    EXPECT_NE(rt.GetComponentInChildren<eng::Text>(true), nullptr);
  }
  auto* canvas = go->GetComponentInChildren<eng::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingLayerName(), "Popup");
  // Found by its name, which the paused quit test also relies on.
  eng::Transform* dim = canvas->transform().Find("Dim");
  ASSERT_NE(dim, nullptr);
  auto* backdrop = dim->gameObject().GetComponent<eng::Graphic>();
  EXPECT_TRUE(backdrop->raycastTarget);
  // Strictly between 0.4 and 0.9: dark enough to set the popup apart, with the game still visible
  // behind it.
  EXPECT_GT(backdrop->color().a, 0.4f);
  EXPECT_LT(backdrop->color().a, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(FiveTemplates, TemplateTable,
                         ::testing::Values("OneButtonPopup", "TwoButtonPopup", "InternetPopup", "ScorePopup",
                                           "ScoreAgainPopup"));

}  // namespace
