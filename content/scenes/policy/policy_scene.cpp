/*
 * Builds the screen on which a parent accepts two documents before going on. The builder makes the
 * camera, event system and canvas, then a panel carrying PopupPolicy, and hands that component the
 * toggles and buttons it works with. The panel stays inactive while this happens and is switched
 * on as the last step, so the component and the labels start with their references and word keys
 * in place. What the controls do is left to PopupPolicy; only layout and wiring happen here.
 */
#include "content/scenes/policy/policy_scene.h"

#include <string>

#include "content/templates/widgets/ui_kit.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/ui/button.h"
#include "eng/ui/event_system.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "eng/ui/toggle.h"
#include "game/core/text_by_language.h"
#include "game/ui/popup_policy.h"

namespace nautilo::content {

namespace {

constexpr eng::Vec2 kPanelSize{1500, 900};
constexpr float kRowHeight = 170;
constexpr eng::Vec2 kTickSize{200, 110};
constexpr float kInset = 80;
constexpr eng::Color kSea = eng::Color::FromRgba8(0x4D, 0xB4, 0xF2);

// The label is created empty, and TextByLanguage supplies the words from the key, so no visible
// text is written in this code.
eng::Text* AddWord(eng::RectTransform& rect, const std::string& wordKey, const LabelStyle& style) {
  eng::Text* label = AddLabel(rect, "", style);
  rect.gameObject().AddComponent<TextByLanguage>()->key = wordKey;
  return label;
}

// One acceptance: a wide tick (the box and its words are one target) and
// the button that opens the page.
void AddAcceptRow(eng::RectTransform& panel, float y, const std::string& name, const std::string& wordKey,
                  eng::Handle<eng::Toggle>& toggle, eng::Handle<eng::Button>& read) {
  // What is left of the panel after both insets, the read button and a gap of 40. The row ends at
  // 1380 less the button width and the button begins at 1420 less that width.
  const float rowWidth = kPanelSize.x - 2 * kInset - kPillSize.x - 40;
  eng::RectTransform* row = CreateRect(name, panel, {0, 1}, {kInset, y}, {rowWidth, kRowHeight});
  // With the pivot on the left edge at mid-height, kInset is where the row begins and y is its
  // centre line, the same line the button is centred on. The position is set again because it is
  // measured from the pivot.
  row->set_pivot({0, 0.5f});
  row->set_anchoredPosition({kInset, y});
  // Fully transparent, yet it still receives touches over the whole row. The box and check images
  // turn theirs off, leaving the row as the target.
  AddImage(*row, "", eng::Color(1, 1, 1, 0));
  eng::RectTransform* box = CreateRect("Box", *row, {0, 0.5f}, {0, 0}, kTickSize);
  AddImage(*box, "UI/Toggles/toggle_off", kWhite)->raycastTarget = false;
  eng::RectTransform* check = CreateStretched("Check", *box);
  eng::Image* checkImage = AddImage(*check, "UI/Toggles/toggle_on", kWhite);
  checkImage->raycastTarget = false;
  auto* t = row->gameObject().AddComponent<eng::Toggle>();
  t->transition = eng::Selectable::Transition::None;
  t->set_graphic(checkImage);
  // Starts unticked without telling listeners, so building the row does not count as a choice.
  t->SetIsOnWithoutNotify(false);
  toggle = t;
  eng::RectTransform* labelRect = CreateStretched("Label", *row, kTickSize.x + 36, 0, 0, 0);
  LabelStyle style;
  style.fontSize = 48;
  style.alignment = eng::TextAnchor::MiddleLeft;
  AddWord(*labelRect, wordKey, style);

  eng::Button* b = CreatePillButton(name + "Read", panel, {1, 1}, {-kInset - kPillSize.x / 2, y}, "blue");
  auto& readRect = static_cast<eng::RectTransform&>(b->transform());
  readRect.set_pivot({0.5f, 0.5f});
  readRect.set_anchoredPosition({-kInset - kPillSize.x / 2, y});
  // The panel is still inactive at this point, so the search is told to include inactive objects.
  b->GetComponentInChildren<eng::Text>(true)->gameObject().AddComponent<TextByLanguage>()->key = "policy_read";
  read = b;
}

void BuildPolicyScene() {
  auto* camera = eng::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<eng::Camera>()->backgroundColor = kSea;
  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();

  eng::RectTransform& canvasRect = *CreateOverlayCanvas(nullptr, "UI");

  eng::RectTransform* panel = CreateRect("Panel", canvasRect, {0.5f, 0.5f}, {0, 0}, kPanelSize);
  AddSlicedImage(*panel, "UI/Panels/popup", kPanelBorders, kCream, kCream);
  // The screen's component sits on the panel; its settings go in first.
  panel->gameObject().SetActive(false);
  auto* policy = panel->gameObject().AddComponent<PopupPolicy>();

  eng::RectTransform* title = CreateStretched("Title", *panel);
  // Moving the lower anchor to the top edge makes both offsets count down from there, so the title
  // keeps to the band whatever the panel height.
  title->set_anchorMin({0, 1});
  title->set_offsetMin({kInset, -kPanelBand + 10});
  title->set_offsetMax({-kInset, -6});
  LabelStyle titleStyle;
  titleStyle.fontSize = 60;
  titleStyle.color = kWhite;
  titleStyle.wrap = false;
  AddWord(*title, "policy_title", titleStyle);

  eng::RectTransform* message = CreateStretched("Message", *panel);
  message->set_anchorMin({0, 1});
  message->set_offsetMin({kInset, -kPanelBand - 150});
  message->set_offsetMax({-kInset, -kPanelBand - 20});
  LabelStyle messageStyle;
  messageStyle.fontSize = 48;
  AddWord(*message, "policy_msg", messageStyle);

  // Here y is the row's centre. The first row covers 155 to 325 below the band, just under the
  // message, which ends at 150. The second is one row height plus 10 lower, covering 335 to 505.
  AddAcceptRow(*panel, -kPanelBand - 240, "Service", "policy_service", policy->service, policy->serviceRead);
  AddAcceptRow(*panel, -kPanelBand - 240 - kRowHeight - 10, "Privacy", "policy_privacy", policy->policy,
               policy->policyRead);

  eng::Button* ok = CreatePillButton("Ok", *panel, {0.5f, 0}, {0, 50}, "green");
  // Greyed out until both ticks are on (a scale transition shows no "disabled").
  ok->transition = eng::Selectable::Transition::ColorTint;
  ok->colors.disabledColor = eng::Color(0.72f, 0.72f, 0.72f, 0.55f);
  ok->GetComponentInChildren<eng::Text>(true)->gameObject().AddComponent<TextByLanguage>()->key = "btn_ok";
  policy->btnOk = ok;
  panel->gameObject().SetActive(true);
}

}  // namespace

void RegisterPolicyScene() {
  if (!eng::SceneManager::IsRegistered(kPolicySceneName))
    eng::SceneManager::Register(kPolicySceneName, BuildPolicyScene);
}

}  // namespace nautilo::content
