/*
 * Checks that ad requests reach the native bridge as text commands, that interstitials keep 180
 * seconds between them, and that objects make room for a banner. Requests go through
 * AdmobController's static calls, directly or from an AdsSetter, to a bridge that records them.
 * The time of the last interstitial lives in the preferences, and the clock is a variable of the
 * test, so waits pass by adding ticks and not by running frames. The layout tests set the screen
 * facts before the component wakes, because it moves its object once, at that moment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/core/device.h"
#include "eng/prefs/prefs.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/rect_transform.h"
#include "game/native/admob_controller.h"
#include "game/native/ads_setter.h"
#include "game/native/banner_ad_gizmo.h"
#include "game/native/dummy_native_manager.h"
#include "game/native/native_manager.h"
#include "game/native/position_by_ad.h"
#include "game/native/position_by_platform.h"
#include "native_fixture.h"

using namespace nautilo;
using Velmo::Module::Native::DummyNativeManager;
using Velmo::Module::Native::NativeManager;

namespace {

// Must match the key the controller uses letter for letter, or Stored() would find nothing.
constexpr const char* kKey = "lastInterstitlaiAdsTime";
// 2026-12-25 10:00 local, in ticks.
constexpr int64_t kT0 = 639'023'400'000'000'000;
// A tick is 100 ns, so this is 10'000'000.
constexpr int64_t kSecond = AdmobController::kTicksPerSecond;

// A bridge that records the ad commands it gets.
class AdRecorder : public DummyNativeManager {
public:
  std::vector<std::string> commands;
  using DummyNativeManager::InterstitialAd;
  void BannerAd(const std::string& action) override { commands.push_back("BannerAd(" + action + ")"); }
  // Declaring this name hides any other InterstitialAd overloads of the base; the using line above
  // keeps them callable.
  void InterstitialAd(const std::string& action) override { commands.push_back("InterstitialAd(" + action + ")"); }
};

class AdsTest : public native_test::BridgeTest<AdRecorder> {
protected:
  AdsTest() {
    // The lambda reads `now` at each call, so a test moves the clock by assigning to it.
    AdmobController::SetTickSource([this] { return now; });
  }
  // True when the request reached the bridge (and forgets the commands).
  bool RequestShows() {
    // Cleared first, so that commands of earlier requests cannot pass for this one's.
    bridge->commands.clear();
    AdmobController::ShowInterstitialAds();
    bool shown = bridge->commands == std::vector<std::string>{"InterstitialAd(on)"};
    // Two commands, or a different one, are an error and must not pass as "not shown".
    EXPECT_TRUE(shown || bridge->commands.empty());
    return shown;
  }
  std::string Stored() const { return eng::Preferences::Current().GetString(kKey, "<absent>"); }

  int64_t now = kT0;
};

TEST_F(AdsTest, BannerCommandsAreOnAndOff) {
  AdmobController::ShowBannerAds();
  AdmobController::HideBannerAds();
  // Both go out at the same clock time: the wait between interstitials does not hold banners back.
  EXPECT_EQ(bridge->commands, (std::vector<std::string>{"BannerAd(on)", "BannerAd(off)"}));
}

TEST_F(AdsTest, TheFirstInterstitialShowsAtOnceAndStoresItsTime) {
  // The test means something only without an earlier time, so it stops here if one is left over.
  ASSERT_FALSE(eng::Preferences::Current().HasKey(kKey));
  EXPECT_TRUE(RequestShows());
  EXPECT_EQ(Stored(), std::to_string(kT0));
}

TEST_F(AdsTest, InterstitialsArePacedByWholeSecondsOfTheLocalClock) {
  struct Case {
    int64_t after;  // ticks since the last request
    bool shows;
  };
  // The longest refused wait is one tick short of 180 s: 1'799'999'999 / 10'000'000 gives 179
  // whole seconds. Rounding to the nearest second would let it through.
  const std::vector<Case> cases{
      {0, false},
      {1'799'000'000, false},  // 179.9 s: 179 whole seconds
      {1'799'999'999, false},
      {180 * kSecond, true},  // 180.0 s
      {86'400 * kSecond, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    // Written anew for each case, because a case that shows replaces the stored time.
    eng::Preferences::Current().SetString(kKey, std::to_string(kT0));
    now = kT0 + c.after;
    EXPECT_EQ(RequestShows(), c.shows);
    // A request that shows starts the next wait; one that does not, does not.
    EXPECT_EQ(Stored(), std::to_string(c.shows ? now : kT0));
  }
}

TEST_F(AdsTest, AStoredTimeThatIsNoTickCountCountsAsNoneAndTheSceneChangeGoesOn) {
  // Only plain digits within range count: no sign, space, fraction or hex prefix. The run of nines
  // overflows 64 bits; the last value fits, but it is the first tick after the year 9999.
  const std::vector<std::string> bad{
      "abc", "-5", "+100", " 12", "12 ", "1.5", "0x10", "99999999999999999999", "3155378976000000000"};
  for (const std::string& value : bad) {
    SCOPED_TRACE(value);
    eng::Preferences::Current().SetString(kKey, value);
    // Makes the count of one warning below hold for this value alone.
    logs.Clear();
    EXPECT_TRUE(RequestShows());
    // Compared with `now` and not kT0, because each round moves the clock on by 10 seconds.
    EXPECT_EQ(Stored(), std::to_string(now));
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "not a tick count"), 1);
    // And pacing works again from the time it stored.
    now += 10 * kSecond;
    EXPECT_FALSE(RequestShows());
  }
  // Written by another type, the key reads as empty: no earlier ad.
  eng::Preferences::Current().SetInt(kKey, 5);
  // The last interstitial was only 10 seconds ago, so it is the unreadable entry that lets this
  // one through.
  EXPECT_TRUE(RequestShows());
}

TEST_F(AdsTest, AStoredTimeInTheFutureCountsAsElapsed) {
  // The clock was set back a day after the last interstitial.
  eng::Preferences::Current().SetString(kKey, std::to_string(kT0 + 86'400 * kSecond));
  // The elapsed time is minus one day. Taken as "less than 180 s", it would block interstitials
  // until the clock had caught up.
  EXPECT_TRUE(RequestShows());
  // The later time is overwritten by the earlier one, which is what lets normal pacing start
  // again.
  EXPECT_EQ(Stored(), std::to_string(kT0));
  now = kT0 + 60 * kSecond;
  EXPECT_FALSE(RequestShows()) << "the wait restarts from the time stored now";
}

TEST_F(AdsTest, TheSystemClockGivesLocalTicksOfThisEra) {
  // Without a source the controller goes back to the system clock, which the constructor had
  // replaced.
  AdmobController::SetTickSource(nullptr);
  const int64_t ticks = AdmobController::LocalTicksNow();
  // Between 2020 and 2100, whatever the time zone.
  EXPECT_GT(ticks, 637'134'336'000'000'000);
  EXPECT_LT(ticks, 662'380'416'000'000'000);
}

TEST_F(AdsTest, AnAdsSetterIssuesItsCommandOnceOnItsFirstFrame) {
  struct Case {
    AdsSetter::EAdSetterActionType type;
    std::string command;
  };
  const std::vector<Case> cases{{AdsSetter::EAdSetterActionType::ShowBanner, "BannerAd(on)"},
                                {AdsSetter::EAdSetterActionType::HideBanner, "BannerAd(off)"},
                                {AdsSetter::EAdSetterActionType::ShowInterstitial, "InterstitialAd(on)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The clock stands still in this test, so a time stored by another interstitial would hold
    // this one back.
    eng::Preferences::Current().DeleteKey(kKey);
    bridge->commands.clear();
    auto* setter = eng::GameObject::Create("AdsSetter")->AddComponent<AdsSetter>();
    // Setting the type after AddComponent is early enough only because the command waits for the
    // first frame.
    setter->type = c.type;
    EXPECT_TRUE(bridge->commands.empty()) << "not inside the call that made it";
    // More than one frame, so a setter that repeated its command on each of them would be caught.
    Frames(3);
    EXPECT_EQ(bridge->commands, (std::vector<std::string>{c.command}));
    eng::Destroy(&setter->gameObject());
    Frames(1);
  }
}

// A UI element under a canvas scaler, made inactive so its settings are in
// place before its creation step runs.
template <class T>
T* UiElementUnder(eng::CanvasScaler*& scaler, float referenceHeight, eng::CanvasScaler::ScaleMode mode) {
  eng::GameObject* canvas = eng::GameObject::Create("Canvas", nullptr, std::make_unique<eng::RectTransform>());
  scaler = canvas->AddComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {1280, referenceHeight};
  scaler->uiScaleMode = mode;
  eng::GameObject* element =
      eng::GameObject::Create("Element", &canvas->transform(), std::make_unique<eng::RectTransform>());
  // The element is returned still inactive: the caller sets its fields and then activates it,
  // which is when it moves.
  element->SetActive(false);
  dynamic_cast<eng::RectTransform&>(element->transform()).set_anchoredPosition({10, 20});
  return element->AddComponent<T>();
}

// The cast is to a reference, so it throws if the object has no RectTransform.
float AnchoredY(eng::Component* c) { return dynamic_cast<eng::RectTransform&>(c->transform()).anchoredPosition().y; }

TEST_F(AdsTest, PositionByAdLiftsByTheBannersShareOfTheScreen) {
  eng::DeviceFacts::Current().screenHeight = 1280;
  eng::DeviceFacts::Current().dpi = 320;
  // At 320 dpi a banner of height 50 takes 50 * 320 / 160 = 100 pixels, and 100 / 1280 = 0.078125.
  EXPECT_FLOAT_EQ(PositionByAd::BannerScreenShare(50), 0.078125f);

  eng::CanvasScaler* scaler = nullptr;
  auto* ui = UiElementUnder<PositionByAd>(scaler, 720, eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  ui->gameObject().SetActive(true);
  // The share is taken of the reference height, not of the screen's pixels: 0.078125 * 720 =
  // 56.25.
  EXPECT_FLOAT_EQ(AnchoredY(ui), 20 + 56.25f);
  // Once: later frames and a hidden banner do not move it again.
  Frames(2);
  AdmobController::HideBannerAds();
  EXPECT_FLOAT_EQ(AnchoredY(ui), 20 + 56.25f);

  eng::GameObject* world = eng::GameObject::Create("World");
  world->transform().set_position({1, 2, 0});
  world->SetActive(false);
  world->AddComponent<PositionByAd>()->bannerHeight = 100;
  world->SetActive(true);
  // A height of 100 is 200 pixels, a share of 0.15625. Outside a canvas it is taken of 10 world
  // units, the full height of the view.
  EXPECT_FLOAT_EQ(world->transform().position().y, 2 + 0.15625f * 10);
  EXPECT_FLOAT_EQ(world->transform().position().x, 1);
}

TEST_F(AdsTest, PositionByAdOnAScreenWithoutHeightOrAUiElementWithoutScalerStaysPut) {
  // The share is a division by this height, so zero has to be caught before it reaches a position.
  eng::DeviceFacts::Current().screenHeight = 0;
  eng::GameObject* world = eng::GameObject::Create("World");
  world->AddComponent<PositionByAd>();
  EXPECT_FLOAT_EQ(world->transform().position().y, 0);

  // A valid height again, so the missing scaler is the only reason left for not moving.
  eng::DeviceFacts::Current().screenHeight = 720;
  eng::GameObject* loose = eng::GameObject::Create("Loose", nullptr, std::make_unique<eng::RectTransform>());
  loose->AddComponent<PositionByAd>();
  EXPECT_FLOAT_EQ(dynamic_cast<eng::RectTransform&>(loose->transform()).anchoredPosition().y, 0);
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "no canvas scaler"), 1);
}

TEST_F(AdsTest, PositionByPlatformLiftsForAndroidOnly) {
  eng::CanvasScaler* scaler = nullptr;
  auto* ios = UiElementUnder<PositionByPlatform>(scaler, 1080, eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  // The platform keeps its default here, so a height alone must not move the element.
  ios->height = 0.5f;
  ios->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(AnchoredY(ios), 20);

  auto* ui = UiElementUnder<PositionByPlatform>(scaler, 1080, eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  ui->platform = PositionByPlatform::EPlatform::Android;
  ui->height = 0.5f;
  ui->gameObject().SetActive(true);
  // 0.5 of the view's 10 world units is a share of 0.05, and 0.05 * 1080 = 54 canvas units.
  EXPECT_FLOAT_EQ(AnchoredY(ui), 20 + 54);

  // A canvas of constant pixel size does not scale with the screen: world units.
  auto* fixed = UiElementUnder<PositionByPlatform>(scaler, 1080, eng::CanvasScaler::ScaleMode::ConstantPixelSize);
  fixed->platform = PositionByPlatform::EPlatform::Android;
  fixed->height = 0.5f;
  // The canvas may place the element anywhere in the world, so the lift is measured from where it
  // stood.
  const float before = fixed->transform().position().y;
  fixed->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(fixed->transform().position().y, before + 0.5f);

  eng::GameObject* world = eng::GameObject::Create("World");
  world->SetActive(false);
  auto* lift = world->AddComponent<PositionByPlatform>();
  lift->platform = PositionByPlatform::EPlatform::Android;
  lift->height = 1.25f;
  world->SetActive(true);
  EXPECT_FLOAT_EQ(world->transform().position().y, 1.25f);
}

TEST_F(AdsTest, TheBannerGizmoMarksTheBottomOfTheView) {
  eng::DeviceFacts::Current().screenHeight = 720;
  eng::DeviceFacts::Current().dpi = 160;
  auto* camera = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
  camera->transform().set_position({3, 7, -10});
  auto* gizmo = eng::GameObject::Create("Gizmo")->AddComponent<BannerAdGizmo>();
  const eng::Rect box = gizmo->BannerArea(*camera);
  // At 160 dpi one unit of banner height is one pixel, so 50 of 720 pixels, over a view 10 units
  // high, are about 0.69 units.
  const float tall = 50.0f / 720.0f * 10.0f;
  EXPECT_FLOAT_EQ(box.width, 50);
  EXPECT_FLOAT_EQ(box.center().x, 3);
  EXPECT_FLOAT_EQ(box.height, tall);
  EXPECT_FLOAT_EQ(box.yMin(), -5);
}

}  // namespace
