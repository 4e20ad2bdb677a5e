// The settings panel and the policy screen through their real template and
// scene, pressed through the UI event system of the headless app.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/policy/policy_scene.h"
#include "content/templates/guards/guard_templates.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/prefs/prefs.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "eng/ui/toggle.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/player_prefs_keys.h"
#include "game/core/text_by_language.h"
#include "game/ui/on_off_switch.h"
#include "game/ui/popup_policy.h"
#include "game/ui/setting_panel.h"
#include "popup_fixture.h"
#include "support/game/parent_gate_pass.h"
#include "support/game/recording_launcher.h"

namespace {

using nautilo::ELanguage;
using nautilo::GameManager;
using nautilo::SettingPanel;
using nautilo::SoundManager;

// The cast is unchecked: the component must sit on a UI object, whose transform is a
// RectTransform.
const eng::RectTransform& RectOf(const eng::Component& c) {
  return static_cast<const eng::RectTransform&>(c.transform());
}

std::string LabelIn(const eng::Component& row) { return row.GetComponentInChildren<eng::Text>(true)->text(); }

// Opens the real panel and gives it one frame before a test presses anything. The panel is held by
// a handle, so panel() returns null once it is destroyed.
class SettingsTest : public popup_test::PopupTest {
protected:
  SettingsTest() {
    nautilo::content::RegisterGuardTemplates();
    panel_ = SettingPanel::CreateSettingPanel([this] { ++closed_; });
    Frames(1);
  }
  SettingPanel* panel() { return panel_.get(); }
  // The pages reach the desktop's system opener, which the tests stand in for.
  testing_support::RecordingLauncher opener_;
  eng::Handle<SettingPanel> panel_;
  // A count and not a flag, so a close that called back twice would show.
  int closed_ = 0;
};

// Follows one volume through two taps: 0.5, then exactly 0 while muted, then 0.5 again. The loop
// runs the same steps for the effects and for the music.
TEST_F(SettingsTest, EachSwitchMutesAndRestoresThePreviousVolumeAndShowsIt) {
  struct Case {
    const char* name;
    bool music;
  };
  for (const Case& c : {Case{"effects", false}, Case{"music", true}}) {
    SCOPED_TRACE(c.name);
    SoundManager* sound = SoundManager::Instance();
    // Half volume and not full, so the second tap must bring back the earlier value and not some
    // default.
    c.music ? sound->SetBGMVolume(0.5f) : sound->SetSoundVolume(0.5f);
    // The lambdas ask the manager at each call, so the same two serve before and after a tap.
    auto muted = [&] { return c.music ? sound->IsMuteBgm() : sound->IsMuteSound(); };
    auto volume = [&] { return c.music ? sound->BgmVolume() : sound->SoundVolume(); };
    eng::Button& button = c.music ? *panel()->bgmBtn : *panel()->soundBtn;
    nautilo::OnOffSwitch& look = c.music ? *panel()->bgmSwitch : *panel()->soundSwitch;
    EXPECT_TRUE(look.IsOn());

    TapOn(RectOf(button));
    EXPECT_TRUE(muted());
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_FALSE(look.IsOn());
    // The two pictures are opposites: one is active exactly when the other is not.
    EXPECT_FALSE(look.onObj->activeSelf());
    EXPECT_TRUE(look.offObj->activeSelf());

    TapOn(RectOf(button));
    EXPECT_FALSE(muted());
    EXPECT_FLOAT_EQ(volume(), 0.5f);
    EXPECT_TRUE(look.onObj->activeSelf());
    EXPECT_FALSE(look.offObj->activeSelf());
  }
}

TEST_F(SettingsTest, ChoosingEnglishChangesEveryVisibleLabelAtOnceAndIsStored) {
  // A label of the screen behind the panel follows too.
  eng::RectTransform& behind = popup_test::OverlayCanvas("Behind");
  eng::RectTransform* labelRect = nautilo::content::CreateRect("Hello", behind, {0.5f, 0.5f}, {0, 0}, {400, 100});
  // Switched off while it is put together, so that TextByLanguage first wakes with its key already
  // set.
  labelRect->gameObject().SetActive(false);
  eng::Text* behindLabel = nautilo::content::AddLabel(*labelRect, "", {});
  labelRect->gameObject().AddComponent<nautilo::TextByLanguage>()->key = "btn_ok";
  labelRect->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(panel()->languageText->text(), "한국어");
  EXPECT_EQ(LabelIn(*panel()->soundBtn), "효과음");
  EXPECT_EQ(behindLabel->text(), "확인");

  TapOn(RectOf(*panel()->languageBtn));
  ASSERT_TRUE(panel()->languageObj->activeSelf()) << "the language button opens the box";
  auto choices = panel()->languageObj->GetComponentsInChildren<eng::Button>(true);
  // The next lines press index 1, the English choice, so there must be exactly two buttons.
  ASSERT_EQ(choices.size(), 2u);
  // Press and release are sent apart instead of through TapOn, so that exactly one frame follows
  // the release. A label that needed a further frame would fail the checks below.
  app().Press(popup_test::ScreenCentre(RectOf(*choices[1])));
  Frames(1);
  app().Release(popup_test::ScreenCentre(RectOf(*choices[1])));
  Frames(1);  // the click frame: everything must have changed in it
  EXPECT_FALSE(panel()->languageObj->activeSelf()) << "a choice closes the box";
  EXPECT_EQ(GameManager::Language, ELanguage::English);
  // The default of -1 tells a missing entry from a stored one; 1 is what choosing English stores.
  EXPECT_EQ(eng::Preferences::Current().GetInt(nautilo::PlayerPrefsKeys::languagePrefs, -1), 1);
  EXPECT_EQ(panel()->languageText->text(), "English");
  const std::vector<std::pair<eng::Button*, const char*>> rows{{panel()->soundBtn.get(), "Sound effects"},
                                                               {panel()->bgmBtn.get(), "Music"},
                                                               {panel()->languageBtn.get(), "Language"},
                                                               {panel()->privacyBtn.get(), "Privacy policy"}};
  // Looks for the label that carries a TextByLanguage and not for the first Text, because a row
  // may hold other text, such as the name of the chosen language.
  for (const auto& [row, english] : rows)
    EXPECT_EQ(row->gameObject().GetComponentInChildren<nautilo::TextByLanguage>(true)->text->text(), english);
  EXPECT_EQ(behindLabel->text(), "OK");

  // The backdrop closes an open box; the language stays.
  TapOn(RectOf(*panel()->languageBtn));
  ASSERT_TRUE(panel()->languageObj->activeSelf());
  // A point near the corner of the screen, away from the box, so the backdrop gets the tap.
  app().Tap({8, 8});
  EXPECT_FALSE(panel()->languageObj->activeSelf());
  EXPECT_EQ(GameManager::Language, ELanguage::English);
}

TEST_F(SettingsTest, PrivacyOpensThePageOfTheLanguageAndCloseCallsBack) {
  for (ELanguage language : {ELanguage::Korean, ELanguage::English}) {
    // A plain assignment is enough, because the page is picked when the button is pressed.
    GameManager::Language = language;
    // The count below is for this round alone.
    opener_.launches.clear();
    TapOn(RectOf(*panel()->privacyBtn));
    EXPECT_TRUE(opener_.Links().empty()) << "a child's tap alone never leaves the app";
    ASSERT_TRUE(testing_support::PassParentGate(app())) << "the page waits behind the parental gate";
    const std::string page = language == ELanguage::English ? "privacy/en" : "privacy/ko";
    // Must hold before the first link is read by its index.
    ASSERT_EQ(opener_.Links().size(), 1u) << logs().Dump();
    EXPECT_TRUE(opener_.Links()[0].starts_with("https://")) << opener_.Links()[0];
    EXPECT_NE(opener_.Links()[0].find(page), std::string::npos) << opener_.Links()[0];
  }
  TapOn(RectOf(*panel()->closeBtn));
  EXPECT_EQ(closed_, 1);
  // Closing destroys the panel and does not merely hide it, so the handle now gives null.
  EXPECT_EQ(panel(), nullptr);
}

// --- the policy screen -------------------------------------------------------

class PolicyTest : public popup_test::PopupTest {
protected:
  // The scenes are registered before LoadScene asks for one by name, and two frames pass before
  // the screen is looked up. "Title" is registered as a tiny scene that counts its builds, which
  // is how the tests see that the game moved on.
  PolicyTest() {
    eng::InstallScenes(app().engine());
    nautilo::content::RegisterGuardTemplates();
    nautilo::content::RegisterPolicyScene();
    eng::SceneManager::Register("Title", [this] {
      ++titleBuilds_;
      eng::GameObject::Create("TitleScreen");
    });
    eng::SceneManager::LoadScene(nautilo::content::kPolicySceneName);
    Frames(2);
    policy_ = eng::FindObjectOfType<nautilo::PopupPolicy>();
  }
  // The registered builder captures this fixture, so it must not stay registered after the fixture
  // is gone.
  ~PolicyTest() override { eng::SceneManager::Unregister("Title"); }
  nautilo::PopupPolicy* policy() { return policy_.get(); }
  // True taps the service toggle, false the policy one; a second tap on the same one takes the
  // tick off again.
  void Tick(bool service) { TapOn(RectOf(service ? *policy()->service : *policy()->policy)); }
  bool OkEnabled() { return policy()->btnOk->interactable(); }

  testing_support::RecordingLauncher opener_;
  eng::Handle<nautilo::PopupPolicy> policy_;
  int titleBuilds_ = 0;
};

TEST_F(PolicyTest, ConfirmNeedsBothTicks) {
  ASSERT_NE(policy(), nullptr);
  EXPECT_FALSE(policy()->service->isOn());
  EXPECT_FALSE(policy()->policy->isOn());
  EXPECT_FALSE(OkEnabled());
  struct Step {
    bool service;
    bool okAfter;
  };
  // Traced from no ticks: service on gives one, so no confirm; policy on gives both; service off
  // leaves one; service on gives both again.
  const Step steps[] = {{true, false}, {false, true}, {true, false}, {true, true}};
  for (const Step& s : steps) {
    Tick(s.service);
    EXPECT_EQ(OkEnabled(), s.okAfter) << policy()->toggleOnCount();
  }
  TapOn(RectOf(*policy()->btnOk));  // enabled now
  // Ten frames are a third of a second, longer than the 0.2 s swell that runs before the title
  // loads.
  Frames(10);
  EXPECT_EQ(titleBuilds_, 1);
}

// Only one of the two ticks is set. The wait is the one that is enough for the title in the test
// above, so no title by then means that the press did nothing.
TEST_F(PolicyTest, ADisabledConfirmStoresNothing) {
  Tick(true);
  TapOn(RectOf(*policy()->btnOk));
  Frames(10);
  EXPECT_FALSE(eng::Preferences::Current().HasKey(nautilo::VelmoPlayerPrefsKeys::privacyPolicy));
  EXPECT_EQ(titleBuilds_, 0);
}

TEST_F(PolicyTest, TwoQuickConfirmsStoreTheAcceptanceAndLoadTheTitleOnce) {
  Tick(true);
  Tick(false);
  TapOn(RectOf(*policy()->btnOk));
  // Stored at the press itself, before the title is loaded, so the acceptance does not depend on
  // the swell running to its end.
  EXPECT_EQ(eng::Preferences::Current().GetInt(nautilo::VelmoPlayerPrefsKeys::privacyPolicy), 1);
  TapOn(RectOf(*policy()->btnOk));  // within the 0.2 s swell
  EXPECT_EQ(titleBuilds_, 0) << "the title comes after the swell";
  Frames(12);
  EXPECT_EQ(titleBuilds_, 1);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "Title");
  // Another 0.4 s, in which a second load started by the second press would show.
  Frames(12);
  EXPECT_EQ(titleBuilds_, 1);
}

TEST_F(PolicyTest, ReadButtonsOpenThePagesOfTheLanguage) {
  struct Case {
    ELanguage language;
    bool service;
    const char* page;
  };
  const Case cases[] = {{ELanguage::Korean, true, "terms/ko"},
                        {ELanguage::English, true, "terms/en"},
                        {ELanguage::Korean, false, "privacy/ko"},
                        {ELanguage::English, false, "privacy/en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    GameManager::Language = c.language;
    // Drops the link of the previous case, so the checks for none and for exactly one hold for
    // this case alone.
    opener_.launches.clear();
    TapOn(RectOf(c.service ? *policy()->serviceRead : *policy()->policyRead));
    EXPECT_TRUE(opener_.Links().empty()) << "a child's tap alone never leaves the app";
    ASSERT_TRUE(testing_support::PassParentGate(app())) << "the page waits behind the parental gate";
    ASSERT_EQ(opener_.Links().size(), 1u) << logs().Dump();
    EXPECT_TRUE(opener_.Links()[0].starts_with("https://")) << opener_.Links()[0];
    EXPECT_NE(opener_.Links()[0].find(c.page), std::string::npos) << opener_.Links()[0];
  }
  // Two of the four cases pressed the service read button, and its toggle must still be off.
  EXPECT_FALSE(policy()->service->isOn()) << "reading is not accepting";
}

}  // namespace
