#include "content/templates/guards/guard_templates.h"

#include <memory>
#include <string>

#include "content/templates/widgets/ui_kit.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/ui/button.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_mask_2d.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "eng/ui/text.h"
#include "game/core/text_by_language.h"
#include "game/ui/parent_gate.h"

namespace nautilo::content {

namespace {

constexpr int kTitleFontSize = 60;

// The panel's title on its blue band, following the language.
void AddTitle(eng::RectTransform& panel, const std::string& wordKey) {
  eng::RectTransform* rect = CreateStretched("Title", panel, 200, 0, 200, 0);
  rect->set_anchorMin({0, 1});
  rect->set_offsetMin({200, -kPanelBand + 10});
  rect->set_offsetMax({-200, -6});
  LabelStyle style;
  style.fontSize = kTitleFontSize;
  style.color = kWhite;
  style.wrap = false;
  AddLabel(*rect, "", style);
  rect->gameObject().AddComponent<TextByLanguage>()->key = wordKey;
}

// The round close button over the panel's top-right corner.
eng::Button* AddCloseButton(eng::RectTransform& panel) {
  eng::RectTransform* rect = CreateRect("Close", panel, {1, 1}, {-30, -26}, {160, 160});
  AddImage(*rect, "UI/Buttons/exit", kWhite);
  auto* button = rect->gameObject().AddComponent<eng::Button>();
  button->transition = eng::Selectable::Transition::Scale;
  return button;
}

// --- "ParentGate" --------------------------------------------------------------

constexpr float kGateButtonSize = 260;
constexpr float kGateButtonSpread = 380;
constexpr eng::Vec2 kBarSize{800, 96};
constexpr float kBarInset = 18;  // the frame art's rim around the groove

eng::Slider* BuildBar(eng::RectTransform& panel) {
  eng::RectTransform* bar = CreateRect("Bar", panel, {0.5f, 0}, {0, 90}, kBarSize);
  AddImage(*bar, "UI/Progress/bar_frame", kWhite)->raycastTarget = false;
  eng::RectTransform* area = CreateStretched("FillArea", *bar, kBarInset, kBarInset, kBarInset, kBarInset);
  eng::RectTransform* fill = CreateStretched("Fill", *area);
  // The fill's rect grows with the value and clips the full-length art, so
  // its rounded left end keeps its shape at any value.
  fill->gameObject().AddComponent<eng::RectMask2D>();
  eng::RectTransform* art = CreateRect("FillArt", *fill, {0, 0.5f}, {0, 0},
                                       {kBarSize.x - 2 * kBarInset, kBarSize.y - 2 * kBarInset});
  AddImage(*art, "UI/Progress/bar_fill", kWhite)->raycastTarget = false;
  auto* slider = bar->gameObject().AddComponent<eng::Slider>();
  // Only the hold fills it: a bar a finger could drag would open the gate.
  slider->set_interactable(false);
  slider->transition = eng::Selectable::Transition::None;
  slider->set_fillRect(fill);
  slider->SetValueWithoutNotify(0);
  return slider;
}

void BuildParentGate(eng::GameObject& root) {
  PopupFrame frame = CreatePopupFrame(root, kGatePanelSize, kGateSortingOrder);
  eng::RectTransform& panel = *frame.panel;
  auto* gate = root.AddComponent<ParentGate>();
  AddTitle(panel, "gate_title");

  eng::RectTransform* textRect = CreateStretched("Instruction", panel, 90, 0, 90, kPanelBand + 30);
  textRect->set_anchorMin({0, 1});
  textRect->set_offsetMin({90, -kPanelBand - 30 - 190});
  LabelStyle style;
  style.fontSize = 54;
  style.lineSpacing = 1.2f;
  gate->text = AddLabel(*textRect, "", style);

  static const char* const kArt[ParentGate::COLOR_COUNT] = {"UI/ParentGate/yellow", "UI/ParentGate/red",
                                                            "UI/ParentGate/green"};
  for (int i = 0; i < ParentGate::COLOR_COUNT; ++i) {
    eng::RectTransform* rect = CreateRect(std::string("Button") + ParentGate::COLORS[static_cast<size_t>(i)].english,
                                          panel, {0.5f, 0.5f}, {(i - 1) * kGateButtonSpread, -40},
                                          {kGateButtonSize, kGateButtonSize});
    AddImage(*rect, kArt[i], kWhite);
    gate->btns[static_cast<size_t>(i)] = rect->gameObject().AddComponent<eng::Button>();
  }
  gate->slider = BuildBar(panel);
  gate->closeBtn = AddCloseButton(panel);
}

void RegisterOnce(const char* path, eng::Templates::Builder builder) {
  if (!eng::Templates::IsRegistered(path)) eng::Templates::Register(path, std::move(builder));
}

}  // namespace

void RegisterGuardTemplates() {
  RegisterUiResourceLoaders();
  RegisterOnce(ParentGate::TEMPLATE_PATH, BuildParentGate);
}

}  // namespace nautilo::content
