// Renders every popup template in Korean and in English with the software
// renderer at 1920 x 1080 (the reference frame) and writes one PNG each into
// the build tree (popup_shots/), for people to look at. The checks are what
// a look should confirm: every label fits its rect on one line (buttons) or
// inside the panel (messages), the backdrop dims the game, the panel is
// cream and the buttons are their colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/ui/button.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/ui/popup.h"
#include "game/ui/popup_controller.h"
#include "game/ui/popup_score.h"
#include "popup_fixture.h"

#ifndef NAUTILO_POPUP_SHOTS_DIR
#define NAUTILO_POPUP_SHOTS_DIR "popup_shots"
#endif

namespace {

using nautilo::ELanguage;
using nautilo::Popup;

constexpr eng::Color kSea{0x4D / 255.0f, 0xB4 / 255.0f, 0xF2 / 255.0f, 1};

struct Shot {
  const char* templatePath;
  const char* key;
};

class PopupScreens : public popup_test::PopupTest, public ::testing::WithParamInterface<std::tuple<Shot, ELanguage>> {
protected:
  PopupScreens() : PopupTest(true, 1920, 1080) {
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>()->backgroundColor = kSea;
  }
  eng::Color32 Pixel(eng::Vec2 screen) {
    return app().ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
};

// The label fits inside its own rect: on one line when it must not wrap,
// else wrapped at the rect's width and no taller than the rect.
void ExpectFits(eng::Text& label, bool oneLine, const std::string& what) {
  auto* rt = dynamic_cast<const eng::RectTransform*>(&label.transform());
  ASSERT_NE(rt, nullptr);
  ASSERT_NE(label.font(), nullptr) << "the round font is not baked: build the nautilo_assets target";
  ASSERT_TRUE(label.Rebuild()) << what << " draws nothing";
  EXPECT_LE(label.preferredHeight(), rt->size().y) << what << ": \"" << label.text() << "\"";
  if (oneLine) {
    EXPECT_LE(label.preferredWidth(), rt->size().x) << what << ": \"" << label.text() << "\"";
    EXPECT_EQ(label.lines().size(), 1u) << what << ": \"" << label.text() << "\"";
  }
}

TEST_P(PopupScreens, EveryTextFitsAndThePopupLooksAsDrawn) {
  const auto& [shot, language] = GetParam();
  nautilo::GameManager::Language = language;
  nautilo::PopupController::Instance();
  if (std::string(shot.key) == "score_only") {
    // No key of the game uses the one-button score popup; show it as one would.
    nautilo::PopupData d;
    d.key = shot.key;
    d.popupModel = nautilo::EPopupModel::Score;
    d.mainWordKey = "popup_score_msg";
    d.btn1WordKey = "btn_next";
    (*nautilo::PopupController::popupConfigs)[d.key] = d;
  }
  Popup* popup = nautilo::PopupController::GetPopupByKey(shot.key);
  ASSERT_EQ(eng::Templates::PathOf(&popup->gameObject()), shot.templatePath);
  if (auto* score = dynamic_cast<nautilo::Popup_Score*>(popup)) {
    score->SetScore(7);
    score->SetStar(2);
    ExpectFits(*score->scoreText, true, "score");
  }
  Frames(12);  // the pop-in is over

  ExpectFits(*popup->mainText, false, "message");
  for (int i = 0; i < popup->buttonCount(); ++i)
    ExpectFits(*popup->Button(i).GetComponentInChildren<eng::Text>(true), true, "button " + std::to_string(i));

  const std::string lang = language == ELanguage::Korean ? "ko" : "en";
  const std::filesystem::path dir = NAUTILO_POPUP_SHOTS_DIR;
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / (std::string(shot.templatePath) + "_" + lang + ".png");
  ASSERT_TRUE(app().Screenshot(file.string())) << file;
  EXPECT_GT(std::filesystem::file_size(file), 10000u);

  // The game behind is dimmed, not hidden.
  const eng::Color32 corner = Pixel({12, 12});
  const eng::Color32 sea = eng::Color32::From(kSea);
  EXPECT_LT(corner.b, sea.b - 60);
  EXPECT_GT(corner.b, 30);
  // The panel is cream beside the message.
  eng::Vec3 c[4];
  popup->Panel()->GetWorldCorners(c);
  const eng::Color32 cream = Pixel({c[0].x + 44, (c[0].y + c[2].y) / 2});
  EXPECT_GT(cream.r, 240);
  EXPECT_GT(cream.g, 230);
  EXPECT_GT(cream.b, 200);
  // The first button is green beside its label.
  auto& button = dynamic_cast<eng::RectTransform&>(popup->Button(0).transform());
  button.GetWorldCorners(c);
  const eng::Color32 face = Pixel({c[0].x + 30, c[0].y + 100});
  EXPECT_GT(face.g, face.r + 40);
  EXPECT_GT(face.g, face.b + 40);
}

INSTANTIATE_TEST_SUITE_P(
    FiveTemplates, PopupScreens,
    ::testing::Combine(::testing::Values(Shot{"OneButtonPopup", "force_update"}, Shot{"TwoButtonPopup", "game_quit"},
                                         Shot{"InternetPopup", "internet_disconnected"},
                                         Shot{"ScorePopup", "score_only"}, Shot{"ScoreAgainPopup", "score_again"}),
                       ::testing::Values(ELanguage::Korean, ELanguage::English)),
    [](const auto& param) {
  return std::string(std::get<0>(param.param).templatePath) +
         (std::get<1>(param.param) == ELanguage::Korean ? "_ko" : "_en");
    });

}  // namespace
