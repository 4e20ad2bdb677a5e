/*
 * Builds two popups from UI kit parts and registers them as templates: a gate with three coloured
 * buttons and a bar, and a settings panel with four rows and a language box. Each builder makes
 * the popup frame, puts the controlling component on the root, then creates the widgets and stores
 * the ones that component works with in its fields. The builders set layout and starting looks
 * only; no press handlers are attached here. Later siblings draw over earlier ones, so the order
 * of creation matters.
 */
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
#include "game/ui/on_off_switch.h"
#include "game/ui/parent_gate.h"
#include "game/ui/setting_panel.h"

namespace nautilo::content {

namespace {

constexpr int kTitleFontSize = 60;

// The panel's title on its blue band, following the language.
void AddTitle(eng::RectTransform& panel, const std::string& wordKey) {
  // Stretched across the panel first, then pinned to its top edge by the anchor. The offsets then
  // leave a strip from 6 below the edge to 10 above the foot of the band, and 200 free at each
  // side, which keeps the title centred and out of the corners.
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
  return CreateRoundButton("Close", panel, {1, 1}, {-30, -26}, "UI/Buttons/exit");
}

// --- "ParentGate" --------------------------------------------------------------

constexpr float kGateButtonSize = 260;
// Distance between button centres: at 260 wide, 380 leaves a gap of 120 between neighbours, and
// the three span 1020 in all.
constexpr float kGateButtonSpread = 380;
constexpr eng::Vec2 kBarSize{800, 96};
constexpr float kBarInset = 18;  // the frame art's rim around the groove

// Only the hold fills it: a bar a finger could drag would open the gate.
eng::Slider* BuildBar(eng::RectTransform& panel) {
  return CreateProgressBar("Bar", panel, {0.5f, 0}, {0, 90}, kBarSize, kBarInset);
}

void BuildParentGate(eng::GameObject& root) {
  PopupFrame frame = CreatePopupFrame(root, kGatePanelSize, kGateSortingOrder);
  eng::RectTransform& panel = *frame.panel;
  auto* gate = root.AddComponent<ParentGate>();
  AddTitle(panel, "gate_title");

  // The text box hangs from the panel's top edge: it starts 30 below the band and is 190 tall, so
  // it does not grow with the panel. The label is built empty and gets no language key, unlike the
  // title; the gate holds it in its text field.
  eng::RectTransform* textRect = CreateStretched("Instruction", panel, 90, 0, 90, kPanelBand + 30);
  textRect->set_anchorMin({0, 1});
  textRect->set_offsetMin({90, -kPanelBand - 30 - 190});
  LabelStyle style;
  style.fontSize = 54;
  style.lineSpacing = 1.2f;
  gate->text = AddLabel(*textRect, "", style);

  // Picture i is put on the button named after COLORS[i], so both lists must keep the same order.
  static const char* const kArt[ParentGate::COLOR_COUNT] = {"UI/ParentGate/yellow", "UI/ParentGate/red",
                                                            "UI/ParentGate/green"};
  // The (i - 1) centres exactly three buttons, at x = -380, 0 and 380; another count needs a new
  // formula as well as more art.
  for (int i = 0; i < ParentGate::COLOR_COUNT; ++i) {
    eng::RectTransform* rect =
        CreateRect(std::string("Button") + ParentGate::COLORS[static_cast<size_t>(i)].english, panel, {0.5f, 0.5f},
                   {(i - 1) * kGateButtonSpread, -40}, {kGateButtonSize, kGateButtonSize});
    AddImage(*rect, kArt[i], kWhite);
    gate->btns[static_cast<size_t>(i)] = rect->gameObject().AddComponent<eng::Button>();
  }
  gate->slider = BuildBar(panel);
  gate->closeBtn = AddCloseButton(panel);
}

// --- "Settings" ---------------------------------------------------------------

constexpr eng::Vec2 kRowSize{1080, 160};
constexpr float kRowsTop = kPanelBand + 40;  // from the panel's top edge to the first row
// From one row's centre to the next: rows are 160 tall, so 182 leaves a gap of 22. The fourth row
// ends 40 + 3 * 182 + 160 = 746 below the band, which the panel must have room for.
constexpr float kRowPitch = 182;
constexpr float kIconSize = 160;
constexpr eng::Vec2 kSwitchSize{200, 110};
constexpr eng::Color kSand = eng::Color::FromRgba8(0xF6, 0xD9, 0xA0);
// The language colour of the UI kit (assets/art/STYLE.md).
constexpr eng::Color kLanguageTeal = eng::Color::FromRgba8(0x1B, 0x9A, 0x8F);

// A whole row is the button: a parent's thumb finds it anywhere along the
// row, and a child's palm lands on something big. Returns the row's rect.
eng::RectTransform* AddRow(eng::RectTransform& panel, int index, const std::string& name, const std::string& icon,
                           const std::string& wordKey, eng::Button** button) {
  // The row's centre, measured down from the panel's top edge: row 0 lies 120 below the band, row
  // 2 lies 484 below it.
  const float y = -kRowsTop - kRowSize.y / 2 - index * kRowPitch;
  eng::RectTransform* row = CreateRect(name, panel, {0.5f, 1}, {0, y}, kRowSize);
  // y is meant for the row's centre, so the position is set again once the pivot is in the middle.
  // The pressed scale then also shrinks the row around its middle.
  row->set_pivot({0.5f, 0.5f});
  row->set_anchoredPosition({0, y});
  AddImage(*row, "", eng::Color(1, 1, 1, 0));  // invisible, but takes the touch
  auto* b = row->gameObject().AddComponent<eng::Button>();
  b->transition = eng::Selectable::Transition::Scale;
  b->scales.pressedScale = 0.97f;
  *button = b;
  // The sound and music rows pass no icon, because AddSwitch gives them one for each state.
  if (!icon.empty()) {
    eng::RectTransform* iconRect = CreateRect("Icon", *row, {0, 0.5f}, {0, 0}, {kIconSize, kIconSize});
    AddImage(*iconRect, icon, kWhite)->raycastTarget = false;
  }
  // Starts 40 past the icon and stops 330 short of the right edge, where the switch or the current
  // language goes.
  eng::RectTransform* labelRect = CreateStretched("Label", *row, kIconSize + 40, 0, 330, 0);
  LabelStyle style;
  style.fontSize = 54;
  style.alignment = eng::TextAnchor::MiddleLeft;
  style.wrap = false;
  AddLabel(*labelRect, "", style);
  labelRect->gameObject().AddComponent<TextByLanguage>()->key = wordKey;
  // The line belongs to the row below it and sits in the gap: 91 - 80 + 3 = 14 above this row's
  // top edge. The first row has nothing above it to divide.
  if (index > 0) {
    eng::RectTransform* rule =
        CreateRect("Rule", *row, {0.5f, 1}, {0, kRowPitch / 2 - kRowSize.y / 2 + 3}, {kRowSize.x, 5});
    AddImage(*rule, "", kSand)->raycastTarget = false;
  }
  return row;
}

// The on and off looks of a row: its icon and the switch at the right.
OnOffSwitch* AddSwitch(eng::RectTransform& row, const std::string& iconOn, const std::string& iconOff) {
  auto* sw = row.gameObject().AddComponent<OnOffSwitch>();
  for (bool on : {true, false}) {
    eng::RectTransform* look = CreateStretched(on ? "On" : "Off", row);
    // Each look goes behind the row's label. On is made first and then Off is put before it, so
    // the final order is Off, On, label.
    look->SetAsFirstSibling();
    eng::RectTransform* icon = CreateRect("Icon", *look, {0, 0.5f}, {0, 0}, {kIconSize, kIconSize});
    AddImage(*icon, on ? iconOn : iconOff, kWhite)->raycastTarget = false;
    eng::RectTransform* knob = CreateRect("Switch", *look, {1, 0.5f}, {-20, 0}, kSwitchSize);
    AddImage(*knob, on ? "UI/Toggles/toggle_on" : "UI/Toggles/toggle_off", kWhite)->raycastTarget = false;
    (on ? sw->onObj : sw->offObj) = &look->gameObject();
  }
  // Both looks are built active, so the starting state is set here, after onObj and offObj have
  // been filled in.
  sw->SetEnabled(true);
  return sw;
}

// The box of the two languages, each written in its own language, laid
// over the language row (the row's own label stays readable above it).
eng::GameObject* BuildLanguageBox(eng::RectTransform& panel, eng::RectTransform& languageRow) {
  // Room for two pills side by side: 40 between them, 40 at each end, and 45 above and below.
  const eng::Vec2 boxSize{2 * kPillSize.x + 120, kPillSize.y + 90};
  eng::RectTransform* box = CreateRect("LanguageBox", panel, {0.5f, 1}, {0, 0}, boxSize);
  box->set_pivot({0.5f, 0.5f});
  // Lines the box's right edge up with the row's right edge, at the height of the language row's
  // centre; that row's pivot must be in its middle for this to hold.
  box->set_anchoredPosition({kRowSize.x / 2 - boxSize.x / 2, languageRow.anchoredPosition().y});
  AddSlicedImage(*box, "UI/Panels/panel", SliceBorders{80, 80, 80, 80}, kCream, kCream);
  AddImage(*CreateStretched("Catch", *box), "", eng::Color(1, 1, 1, 0));  // taps between the buttons stay here
  struct Choice {
    const char* name;
    const char* label;
    const char* colour;
    float x;
  };
  const float spread = kPillSize.x / 2 + 20;
  const Choice choices[] = {{"Korean", "한국어", "green", -spread}, {"English", "English", "blue", spread}};
  for (const Choice& c : choices) {
    // Only the box is returned, not its buttons, so check how they are found before changing a
    // name or their order.
    eng::Button* b = CreatePillButton(c.name, *box, {0.5f, 0.5f}, {c.x, 0}, c.colour);
    // Set as plain text with no language key, so a change of language leaves both names as they
    // are.
    b->GetComponentInChildren<eng::Text>(true)->set_text(c.label);
  }
  box->gameObject().SetActive(false);
  return &box->gameObject();
}

void BuildSettings(eng::GameObject& root) {
  PopupFrame frame = CreatePopupFrame(root, kSettingsPanelSize, kSettingsSortingOrder);
  eng::RectTransform& panel = *frame.panel;
  auto* settings = root.AddComponent<SettingPanel>();
  // The dimmed backdrop is a button too, with no transition, so pressing it does not change its
  // look. The gate's builder gives its own backdrop no button.
  auto* dark = frame.dim->gameObject().AddComponent<eng::Button>();
  dark->transition = eng::Selectable::Transition::None;
  settings->darkBtn = dark;
  AddTitle(panel, "settings_title");

  // One variable serves all four rows: each AddRow call overwrites it, so it must be stored in its
  // field before the next call.
  eng::Button* button = nullptr;
  eng::RectTransform* sound = AddRow(panel, 0, "Sound", "", "settings_sound", &button);
  settings->soundBtn = button;
  settings->soundSwitch = AddSwitch(*sound, "UI/Buttons/sound_on", "UI/Buttons/sound_off");
  eng::RectTransform* music = AddRow(panel, 1, "Music", "", "settings_music", &button);
  settings->bgmBtn = button;
  settings->bgmSwitch = AddSwitch(*music, "UI/Buttons/music_on", "UI/Buttons/music_off");
  eng::RectTransform* language = AddRow(panel, 2, "Language", "UI/Buttons/language", "settings_language", &button);
  settings->languageBtn = button;
  eng::RectTransform* current = CreateRect("Current", *language, {1, 0.5f}, {-20, 0}, {320, 120});
  LabelStyle style;
  style.fontSize = 54;
  style.alignment = eng::TextAnchor::MiddleRight;
  style.color = kLanguageTeal;
  style.wrap = false;
  settings->languageText = AddLabel(*current, "", style);
  AddRow(panel, 3, "Privacy", "UI/Buttons/privacy", "settings_privacy", &button);
  settings->privacyBtn = button;

  // Made after all four rows so that it is drawn over them, the privacy row included.
  settings->languageObj = BuildLanguageBox(panel, *language);
  settings->closeBtn = AddCloseButton(panel);
}

void RegisterOnce(const char* path, eng::Templates::Builder builder) {
  if (!eng::Templates::IsRegistered(path)) eng::Templates::Register(path, std::move(builder));
}

}  // namespace

void RegisterGuardTemplates() {
  // The loaders come first so that a popup built any time after registration can find its art.
  RegisterUiResourceLoaders();
  RegisterOnce(SettingPanel::TEMPLATE_PATH, BuildSettings);
  RegisterOnce(ParentGate::TEMPLATE_PATH, BuildParentGate);
}

}  // namespace nautilo::content
