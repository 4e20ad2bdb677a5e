// Renders the settings panel, the policy screen and the parental gate in
// Korean and in English with the software renderer at 1920 x 1080 and writes
// one PNG each into the build tree (popup_shots/), for people to look at.
// The checks are what a look should confirm: every label fits its rect on
// one line, the backdrop dims the game, the panels are cream, the gate's
// three buttons show their exact colours and the switches their state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/policy/policy_scene.h"
#include "content/templates/guards/guard_templates.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "eng/ui/text.h"
#include "eng/ui/toggle.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/text_by_language.h"
#include "game/ui/on_off_switch.h"
#include "game/ui/parent_gate.h"
#include "game/ui/popup_policy.h"
#include "game/ui/setting_panel.h"
#include "popup_fixture.h"

#ifndef NAUTILO_POPUP_SHOTS_DIR
#define NAUTILO_POPUP_SHOTS_DIR "popup_shots"
#endif

namespace {

using nautilo::ELanguage;

constexpr eng::Color kSea{0x4D / 255.0f, 0xB4 / 255.0f, 0xF2 / 255.0f, 1};

class GuardScreens : public popup_test::PopupTest, public ::testing::WithParamInterface<ELanguage> {
protected:
  GuardScreens() : PopupTest(true, 1920, 1080) {
    nautilo::content::RegisterGuardTemplates();
    nautilo::GameManager::Language = GetParam();
  }
  void Camera() {
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>()->backgroundColor = kSea;
  }
  eng::Color32 Pixel(eng::Vec2 screen) {
    return app().ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  eng::Color32 PixelAt(const eng::Component& c, eng::Vec2 offset = {0, 0}) { return PixelAt(c.transform(), offset); }
  eng::Color32 PixelAt(const eng::Transform& t, eng::Vec2 offset = {0, 0}) {
    return Pixel(popup_test::ScreenCentre(static_cast<const eng::RectTransform&>(t)) + offset);
  }
  std::string Shot(const std::string& name) {
    const std::string lang = GetParam() == ELanguage::Korean ? "ko" : "en";
    const std::filesystem::path dir = NAUTILO_POPUP_SHOTS_DIR;
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / (name + "_" + lang + ".png");
    EXPECT_TRUE(app().Screenshot(file.string())) << file;
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
    return file.string();
  }
  // Every label under `root` draws and fits its rect on its lines.
  void ExpectLabelsFit(const eng::GameObject& root) {
    for (eng::Text* label : root.GetComponentsInChildren<eng::Text>(false)) {
      if (label->text().empty()) continue;
      auto* rt = dynamic_cast<const eng::RectTransform*>(&label->transform());
      ASSERT_NE(rt, nullptr);
      ASSERT_NE(label->font(), nullptr) << "the round font is not baked: build the nautilo_assets target";
      ASSERT_TRUE(label->Rebuild()) << label->gameObject().name() << " draws nothing";
      EXPECT_LE(label->preferredHeight(), rt->size().y)
          << label->gameObject().name() << ": \"" << label->text() << "\"";
      if (label->horizontalOverflow == eng::HorizontalWrapMode::Overflow) {
        EXPECT_LE(label->preferredWidth(), rt->size().x)
            << label->gameObject().name() << ": \"" << label->text() << "\"";
      }
    }
  }
  // `left` ends before `right` begins: a picture never runs into the words beside it.
  static void ExpectLeftOf(const eng::Transform& left, const eng::Transform& right) {
    eng::Vec3 a[4], b[4];
    static_cast<const eng::RectTransform&>(left).GetWorldCorners(a);
    static_cast<const eng::RectTransform&>(right).GetWorldCorners(b);
    EXPECT_LE(a[2].x, b[0].x) << left.gameObject().name() << " runs into " << right.gameObject().name();
  }
  void ExpectDimmedAndCream(const eng::RectTransform& panel) {
    const eng::Color32 corner = Pixel({12, 12});
    EXPECT_LT(corner.b, eng::Color32::From(kSea).b - 60);
    EXPECT_GT(corner.b, 30);
    eng::Vec3 c[4];
    panel.GetWorldCorners(c);
    const eng::Color32 cream = Pixel({c[0].x + 44, c[0].y + 44});
    EXPECT_GT(cream.r, 240);
    EXPECT_GT(cream.g, 230);
    EXPECT_GT(cream.b, 200);
  }
};

TEST_P(GuardScreens, SettingsPanel) {
  Camera();
  nautilo::SettingPanel* panel = nautilo::SettingPanel::CreateSettingPanel();
  nautilo::SoundManager::Instance()->MuteBGM();  // one switch off, to see both looks
  Frames(2);
  ExpectLabelsFit(panel->gameObject());
  Shot("Settings");
  ExpectDimmedAndCream(*static_cast<eng::RectTransform*>(panel->languageText->transform().parent()->parent()));
  // Effects on: the green switch; music off: the grey one.
  // Each look holds its icon, then its switch.
  const eng::Color32 on = PixelAt(*panel->soundSwitch->onObj->transform().GetChild(1), {-40, 0});
  EXPECT_GT(on.g, on.r + 40);
  const eng::Color32 off = PixelAt(*panel->bgmSwitch->offObj->transform().GetChild(1), {40, 0});
  EXPECT_LT(std::abs(off.r - off.b), 40);

  for (eng::Button* row :
       {panel->soundBtn.get(), panel->bgmBtn.get(), panel->languageBtn.get(), panel->privacyBtn.get()}) {
    auto* label = row->GetComponentInChildren<nautilo::TextByLanguage>(true);
    for (eng::Image* image : row->gameObject().GetComponentsInChildren<eng::Image>(false))
      if (image->gameObject().name() == "Icon") ExpectLeftOf(image->transform(), label->transform());
  }

  // And with the language box open.
  panel->OnButtonClicked(panel->languageBtn.get());
  Frames(1);
  ExpectLabelsFit(*panel->languageObj);
  Shot("Settings_language");
}

TEST_P(GuardScreens, ParentGate) {
  Camera();
  nautilo::ParentGate* gate = nautilo::ParentGate::CreateParentGate(nullptr, nullptr);
  ASSERT_NE(gate, nullptr);
  Frames(1);
  gate->targetIndex = 1;  // the instruction of the red button, as in the docs
  gate->text->set_text(nautilo::ParentGate::InstructionText(GetParam(), 1, gate->PRESS_TIME));
  gate->slider->set_value(0.4f);  // a hold under way
  Frames(2);
  ExpectLabelsFit(gate->gameObject());
  Shot("ParentGate");
  ExpectDimmedAndCream(*static_cast<eng::RectTransform*>(gate->text->transform().parent()));
  const eng::Color32 expected[] = {{0xFF, 0xD3, 0x00, 0xFF}, {0xFF, 0x28, 0x41, 0xFF}, {0x6D, 0xAF, 0x1A, 0xFF}};
  for (int i = 0; i < nautilo::ParentGate::COLOR_COUNT; ++i) {
    const eng::Color32 face = PixelAt(*gate->btns[static_cast<size_t>(i)], {40, -30});
    EXPECT_NEAR(face.r, expected[i].r, 6) << i;
    EXPECT_NEAR(face.g, expected[i].g, 6) << i;
    EXPECT_NEAR(face.b, expected[i].b, 6) << i;
  }
  // The bar is green up to 40 % and grey beyond.
  const auto& bar = static_cast<const eng::RectTransform&>(gate->slider->transform());
  eng::Vec3 c[4];
  bar.GetWorldCorners(c);
  const float width = c[2].x - c[0].x, y = (c[0].y + c[2].y) / 2 - 4;
  const eng::Color32 filled = Pixel({c[0].x + width * 0.25f, y});
  const eng::Color32 empty = Pixel({c[0].x + width * 0.7f, y});
  EXPECT_GT(filled.g, filled.r + 40);
  EXPECT_LT(std::abs(empty.r - empty.g), 30);
}

TEST_P(GuardScreens, PolicyScreen) {
  eng::InstallScenes(app().engine());
  nautilo::content::RegisterPolicyScene();
  eng::SceneManager::LoadScene(nautilo::content::kPolicySceneName);
  Frames(2);
  nautilo::PopupPolicy* policy = eng::FindObjectOfType<nautilo::PopupPolicy>();
  ASSERT_NE(policy, nullptr);
  policy->service->set_isOn(true);  // one ticked, one not
  Frames(2);
  ExpectLabelsFit(policy->gameObject());
  Shot("Policy");
  for (eng::Toggle* tick : {policy->service.get(), policy->policy.get()})  // child 0 is the box
    ExpectLeftOf(*tick->transform().GetChild(0),
                 tick->GetComponentInChildren<nautilo::TextByLanguage>(true)->transform());
  // Greyed confirm while one tick is missing: its green is faded.
  const eng::Color32 ok = PixelAt(*policy->btnOk, {-150, 30});
  EXPECT_LT(ok.g, 200);
  policy->policy->set_isOn(true);
  Frames(3);
  const eng::Color32 ready = PixelAt(*policy->btnOk, {-150, 30});
  EXPECT_GT(ready.g, ready.r + 40);
  Shot("Policy_ready");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, GuardScreens, ::testing::Values(ELanguage::Korean, ELanguage::English),
                         [](const auto& param) { return param.param == ELanguage::Korean ? "ko" : "en"; });

}  // namespace
