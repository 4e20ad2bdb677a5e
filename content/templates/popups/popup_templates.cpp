/*
 * Builds the object trees of the popups, one builder per template path. A builder first makes the
 * frame under the root, because the other parts hang from its panel. It then puts the popup
 * component on the root and fills in that component's references as the parts are made. Message
 * popups and score popups share the frame, message and button steps and differ in panel size,
 * component and extra art. The message and the button captions are left empty here.
 */
#include "content/templates/popups/popup_templates.h"

#include <memory>
#include <string>

#include "content/templates/widgets/ui_kit.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/ui/button.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/ui/popup.h"
#include "game/ui/popup_scale_animation.h"
#include "game/ui/popup_score.h"

namespace nautilo::content {

namespace {

constexpr float kButtonLift = 58;     // from the panel's bottom edge to the button's
constexpr float kButtonSpread = 240;  // from the centre to each of two buttons
constexpr int kMessageFontSize = 50;
// Left and right of the message: wide enough for the longer English lines.
constexpr float kMessageInset = 70;

enum class Buttons { One, Two };

// Root canvas, backdrop and panel; returns the panel.
eng::RectTransform* BuildFrame(eng::GameObject& root, eng::Vec2 panelSize) {
  return CreatePopupFrame(root, panelSize).panel;
}

// The insets count inward from the panel's edges. On the 1200 x 720 message panel, top 140 and
// bottom 240 leave a text box 1060 wide and 340 high, with the bottom strip kept free for the
// buttons.
eng::Text* BuildMessage(eng::RectTransform& panel, float top, float bottom) {
  eng::RectTransform* rect = CreateStretched("Message", panel, kMessageInset, bottom, kMessageInset, top);
  LabelStyle style;
  style.fontSize = kMessageFontSize;
  return AddLabel(*rect, "", style);
}

// The order of the push_back calls is the order in popup.buttons: index 0 is the green button,
// alone in the middle or on the left of a pair, and index 1 is the blue one on the right.
void BuildButtons(Popup& popup, eng::RectTransform& panel, Buttons count) {
  if (count == Buttons::One) {
    popup.buttons.push_back(CreatePillButton("Button1", panel, {0.5f, 0}, {0, kButtonLift}, "green"));
    return;
  }
  popup.buttons.push_back(CreatePillButton("Button1", panel, {0.5f, 0}, {-kButtonSpread, kButtonLift}, "green"));
  popup.buttons.push_back(CreatePillButton("Button2", panel, {0.5f, 0}, {kButtonSpread, kButtonLift}, "blue"));
}

void BuildMessagePopup(eng::GameObject& root, Buttons count, bool internetIcon) {
  eng::RectTransform* panel = BuildFrame(root, kMessagePanelSize);
  // The animation sits on the panel, not on the root, so the dimmed backdrop, a sibling of the
  // panel, does not carry it.
  panel->gameObject().AddComponent<PopupScaleAnimation>();
  if (internetIcon) {
    // Sits on the panel's blue band, half above the edge.
    eng::RectTransform* icon = CreateRect("Icon", *panel, {0.5f, 1}, {0, 110}, {220, 220});
    AddImage(*icon, "UI/Popups/no_internet", kWhite)->raycastTarget = false;
  }
  auto* popup = root.AddComponent<Popup>();
  popup->mainText = BuildMessage(*panel, internetIcon ? 150 : 140, 240);
  BuildButtons(*popup, *panel, count);
}

void BuildScorePopup(eng::GameObject& root, Buttons count) {
  eng::RectTransform* panel = BuildFrame(root, kScorePanelSize);
  auto* popup = root.AddComponent<Popup_Score>();
  // Three stars over the top edge, the middle one raised and bigger: an
  // empty star in each slot, the filled one over it shown by SetStar.
  const struct { float x, y, size; } slots[] = {{-210, 50, 180}, {0, 90, 220}, {210, 50, 180}};
  // Slot names count from 1 while the list counts from 0, so "StarSlot1" on the left holds
  // stars[0].
  int index = 1;
  for (const auto& s : slots) {
    const std::string n = std::to_string(index++);
    eng::RectTransform* slot = CreateRect("StarSlot" + n, *panel, {0.5f, 1}, {s.x, s.y}, {s.size, s.size});
    AddImage(*slot, "UI/Stars/star_empty", kWhite)->raycastTarget = false;
    eng::RectTransform* star = CreateStretched("Star", *slot);
    AddImage(*star, "UI/Stars/star_filled", kWhite)->raycastTarget = false;
    popup->stars.emplace_back(&star->gameObject());
  }
  eng::RectTransform* scoreRect = CreateRect("Score", *panel, {0.5f, 1}, {0, -150}, {640, 150});
  LabelStyle scoreStyle;
  scoreStyle.fontSize = 120;
  scoreStyle.color = kCoralOrange;
  scoreStyle.wrap = false;
  popup->scoreText = AddLabel(*scoreRect, "000", scoreStyle);
  popup->mainText = BuildMessage(*panel, 300, 240);
  BuildButtons(*popup, *panel, count);
}

// A path that is already registered keeps its first builder, which makes repeated registration
// harmless.
void RegisterOnce(const char* path, eng::Templates::Builder builder) {
  if (!eng::Templates::IsRegistered(path)) eng::Templates::Register(path, std::move(builder));
}

}  // namespace

// The loaders come first because UiSprite does not register them itself, and a popup asks for its
// panel art before its first label.
void RegisterPopupTemplates() {
  RegisterUiResourceLoaders();
  RegisterOnce("OneButtonPopup", [](eng::GameObject& root) { BuildMessagePopup(root, Buttons::One, false); });
  RegisterOnce("TwoButtonPopup", [](eng::GameObject& root) { BuildMessagePopup(root, Buttons::Two, false); });
  RegisterOnce("InternetPopup", [](eng::GameObject& root) { BuildMessagePopup(root, Buttons::One, true); });
  RegisterOnce("ScorePopup", [](eng::GameObject& root) { BuildScorePopup(root, Buttons::One); });
  RegisterOnce("ScoreAgainPopup", [](eng::GameObject& root) { BuildScorePopup(root, Buttons::Two); });
}

}  // namespace nautilo::content
