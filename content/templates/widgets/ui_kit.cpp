/*
 * Makes the shared building blocks of the UI in code: rects, images, labels, canvases, popup
 * frames, buttons and progress bars. The larger pieces are put together from the smaller ones: a
 * rect is created under its parent, then given an image or label, then a control such as a button
 * or slider. Art, fonts and sounds go through loading helpers that return null and warn once when
 * something is not found, so a screen is still built, with plain colours in place of its pictures.
 * The resource loaders have to be registered before the first sprite is asked for. The functions
 * hand back raw pointers into the object tree they have just built.
 */
#include "content/templates/widgets/ui_kit.h"

#include <cmath>
#include <set>

#include "eng/audio/audio_clip.h"
#include "eng/audio/audio_clip_loader.h"
#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/render/camera.h"
#include "eng/render/render_resources.h"
#include "eng/render/sprite.h"
#include "eng/render/texture.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/ui/button.h"
#include "eng/ui/canvas.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/font.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_mask_2d.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/slider.h"
#include "game/core/run_long.h"

namespace nautilo::content {

namespace {

// The whole message is the key: insert reports true only for a text not yet in the set. A popup
// built ten times with the same picture absent therefore logs one line, while a different problem
// with the same path still gets its own.
void WarnOnce(const std::string& what) {
  static RunLong<std::set<std::string>> warned;
  if (warned->insert(what).second) eng::Log::Warning(what);
}

}  // namespace

// One loader type stands for its whole group: if a Font loader is present, the render loaders are
// taken as registered, and AudioClip does the same for audio. Calling this again is cheap and
// changes nothing.
void RegisterUiResourceLoaders() {
  // The App registers these; a tool or test without one gets the same loaders.
  if (!eng::Resources::HasLoader<eng::Font>()) eng::RegisterRenderResources();
  if (!eng::Resources::HasLoader<eng::AudioClip>()) eng::RegisterAudioLoaders();
}

// Returns null when the font is not found; AddLabel passes that on and still makes its label
// object.
std::shared_ptr<eng::Font> RoundFont(bool bold) {
  RegisterUiResourceLoaders();
  const std::string path = bold ? "Fonts/NanumSquareRoundB" : "Fonts/NanumSquareRoundR";
  std::shared_ptr<eng::Font> font = eng::Resources::LoadOrNull<eng::Font>(path);
  if (!font) WarnOnce("UI font \"" + path + "\" not found under the asset root; labels are not drawn");
  return font;
}

// Null covers both a picture that is not there and one that cannot be read; the warnings tell them
// apart. Unlike RoundFont and UiClip, this does not register the loaders, so a caller must have
// done that before.
std::shared_ptr<eng::Sprite> UiSprite(const std::string& path) {
  std::shared_ptr<eng::Sprite> sprite;
  try {
    sprite = eng::Resources::LoadOrNull<eng::Sprite>(path);
  } catch (const eng::Error& e) {
    WarnOnce(std::string("UI sprite \"") + path + "\" cannot be read: " + e.what());
    return nullptr;
  }
  if (!sprite) WarnOnce("UI sprite \"" + path + "\" not found under the asset root; a plain colour is drawn");
  return sprite;
}

// Null means no sound, for an absent clip and an unreadable one alike, so a caller has to be ready
// for it.
std::shared_ptr<eng::AudioClip> UiClip(const std::string& path) {
  RegisterUiResourceLoaders();
  std::shared_ptr<eng::AudioClip> clip;
  try {
    clip = eng::Resources::LoadOrNull<eng::AudioClip>(path);
  } catch (const eng::Error& e) {
    WarnOnce(std::string("sound \"") + path + "\" cannot be read: " + e.what());
    return nullptr;
  }
  if (!clip) WarnOnce("sound \"" + path + "\" not found under the asset root; it stays silent");
  return clip;
}

// For boxes of a fixed size. The anchor is a fraction of the parent, {0, 0} at its bottom left and
// {1, 1} at its top right, and the position is an offset from that point, with y going up.
eng::RectTransform* CreateRect(const std::string& name, eng::Transform& parent, eng::Vec2 anchor, eng::Vec2 position,
                               eng::Vec2 size) {
  auto* go = eng::GameObject::Create(name, &parent, std::make_unique<eng::RectTransform>());
  // The cast holds because the object was created with a RectTransform just above; a plain
  // transform here would make it undefined behaviour.
  auto* rt = static_cast<eng::RectTransform*>(&go->transform());
  rt->SetAnchoredBox(anchor, position, size);
  return rt;
}

// The four numbers are insets, positive towards the inside, in the order left, bottom, right, top.
// The upper right offset is negated for that reason: insets 28, 30, 28, 8 become offsetMin {28,
// 30} and offsetMax {-28, -8}.
eng::RectTransform* CreateStretched(const std::string& name, eng::Transform& parent, float left, float bottom,
                                    float right, float top) {
  auto* go = eng::GameObject::Create(name, &parent, std::make_unique<eng::RectTransform>());
  auto* rt = static_cast<eng::RectTransform*>(&go->transform());
  rt->Stretch();
  rt->set_offsetMin({left, bottom});
  rt->set_offsetMax({-right, -top});
  return rt;
}

// An empty path means a plain rectangle in the given colour. The raycast flag is left as the
// component sets it, so a caller that wants touches blocked or let through sets it on the returned
// image.
eng::Image* AddImage(eng::RectTransform& rect, const std::string& spritePath, eng::Color color) {
  auto* image = rect.gameObject().AddComponent<eng::Image>();
  if (!spritePath.empty()) image->set_sprite(UiSprite(spritePath));
  image->set_color(color);
  return image;
}

namespace {

constexpr float kMaxTile = 256;

// One piece of a sliced image: a rect spanning `anchorMin`..`anchorMax` of
// the frame with the given offsets, showing `texel` (pixels from the
// texture's top-left), cut into tiles.
void AddPiece(eng::RectTransform& frame, const std::string& name, const std::shared_ptr<eng::Texture>& texture,
              eng::Rect texel, eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Vec2 offsetMin, eng::Vec2 offsetMax) {
  // A border of 0 gives a band without pixels, and borders wider than the picture give a negative
  // one; neither makes an object.
  if (texel.width <= 0 || texel.height <= 0) return;
  auto* go = eng::GameObject::Create(name, &frame, std::make_unique<eng::RectTransform>());
  auto* piece = static_cast<eng::RectTransform*>(&go->transform());
  piece->set_anchorMin(anchorMin);
  piece->set_anchorMax(anchorMax);
  piece->set_offsetMin(offsetMin);
  piece->set_offsetMax(offsetMax);
  // Rounding up keeps a tile within kMaxTile, and the piece is then cut evenly. A span 600 texels
  // wide gives 3 tiles of 200, not 256, 256 and 88, so the tiles can share the piece in equal
  // fractions.
  const int nx = static_cast<int>(std::ceil(texel.width / kMaxTile));
  const int ny = static_cast<int>(std::ceil(texel.height / kMaxTile));
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const float tw = texel.width / static_cast<float>(nx), th = texel.height / static_cast<float>(ny);
      // Tile rows count from the texture's top, anchors from the rect's bottom.
      const eng::Rect sub{texel.x + i * tw, texel.y + (ny - 1 - j) * th, tw, th};
      auto* tileObject = eng::GameObject::Create("Tile", piece, std::make_unique<eng::RectTransform>());
      auto* tile = static_cast<eng::RectTransform*>(&tileObject->transform());
      // A tile's right anchor is the same fraction as the next tile's left one, so the tiles meet
      // and stretch together with the piece. With nx = 3, tile 1 covers 1/3 to 2/3 of the width.
      tile->set_anchorMin({static_cast<float>(i) / nx, static_cast<float>(j) / ny});
      tile->set_anchorMax({static_cast<float>(i + 1) / nx, static_cast<float>(j + 1) / ny});
      tile->set_offsetMin({0, 0});
      tile->set_offsetMax({0, 0});
      auto* image = tileObject->AddComponent<eng::Image>();
      image->set_sprite(eng::Sprite::Create(texture, sub, {0.5f, 0.5f}, 100.0f, name));
      image->raycastTarget = false;
    }
  }
}

}  // namespace

// Draws a picture as a 3 x 3 grid so that it can take any size without bending its corners:
// corners keep their size, edges stretch along one axis and the middle along both. One texel of
// border takes one canvas unit. If the picture is not available, a single image in the fallback
// colour goes on the rect itself instead.
void AddSlicedImage(eng::RectTransform& rect, const std::string& spritePath, SliceBorders b, eng::Color centre,
                    eng::Color fallback) {
  std::shared_ptr<eng::Sprite> sprite = UiSprite(spritePath);
  if (!sprite || !sprite->texture()) {
    AddImage(rect, "", fallback);
    return;
  }
  eng::RectTransform* frame = CreateStretched("Frame", rect);
  // Siblings draw in order, so being first keeps the frame behind content the rect already has.
  frame->SetAsFirstSibling();
  const eng::Rect r = sprite->rect();
  const std::shared_ptr<eng::Texture>& texture = sprite->texture();
  // Columns and rows: texel spans (x from the left, y from the top), anchors
  // and offsets of the three bands.
  const float tx[4] = {r.x, r.x + b.left, r.x + r.width - b.right, r.x + r.width};
  const float ty[4] = {r.y + r.height, r.y + r.height - b.bottom, r.y + b.top, r.y};  // bottom to top
  // Band k runs from anchor plus offset k to anchor plus offset k + 1. For columns that is 0 to
  // left, left to the right edge minus right, and from there to the right edge, so only the middle
  // band grows with the rect.
  const float ax[4] = {0, 0, 1, 1}, ay[4] = {0, 0, 1, 1};
  const float ox[4] = {0, b.left, -b.right, 0}, oy[4] = {0, b.bottom, -b.top, 0};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const eng::Vec2 anchorMin{ax[col], ay[row]}, anchorMax{ax[col + 1], ay[row + 1]};
      const eng::Vec2 offsetMin{ox[col], oy[row]}, offsetMax{ox[col + 1], oy[row + 1]};
      const std::string name = "Slice" + std::to_string(row * 3 + col);
      // A visible centre colour replaces the middle of the picture with one plain rectangle, which
      // saves cutting it into tiles. With alpha 0 the middle texels are drawn like the other
      // slices.
      if (row == 1 && col == 1 && centre.a > 0) {
        auto* go = eng::GameObject::Create(name, frame, std::make_unique<eng::RectTransform>());
        auto* piece = static_cast<eng::RectTransform*>(&go->transform());
        piece->set_anchorMin(anchorMin);
        piece->set_anchorMax(anchorMax);
        piece->set_offsetMin(offsetMin);
        piece->set_offsetMax(offsetMax);
        AddImage(*piece, "", centre)->raycastTarget = false;
        continue;
      }
      // ty falls as the row rises, so the upper edge of a row is ty[row + 1]. With height 200,
      // bottom border 60 and y = 0, row 0 starts at 140 and is 60 high.
      const eng::Rect texel{tx[col], ty[row + 1], tx[col + 1] - tx[col], ty[row] - ty[row + 1]};
      AddPiece(*frame, name, texture, texel, anchorMin, anchorMax, offsetMin, offsetMax);
    }
  }
}

eng::Text* AddLabel(eng::RectTransform& rect, const std::string& text, const LabelStyle& style) {
  auto* label = rect.gameObject().AddComponent<eng::Text>();
  label->set_font(RoundFont(style.bold));
  label->set_fontSize(style.fontSize);
  label->set_color(style.color);
  label->alignment = style.alignment;
  label->horizontalOverflow = style.wrap ? eng::HorizontalWrapMode::Wrap : eng::HorizontalWrapMode::Overflow;
  label->lineSpacing = style.lineSpacing;
  // Labels only show; touches go to what lies under them (the button).
  label->raycastTarget = false;
  label->set_text(text);
  return label;
}

namespace {

// A null camera selects an overlay canvas, any other a canvas drawn through that camera. A null
// parent puts the canvas at the top of the scene.
eng::RectTransform* CreateCanvas(eng::Transform* parent, eng::Camera* camera, const char* sortingLayer,
                                 int sortingOrder) {
  auto* canvasObject = eng::GameObject::Create("Canvas", parent, std::make_unique<eng::RectTransform>());
  auto* canvas = canvasObject->AddComponent<eng::Canvas>();
  canvas->renderMode = camera ? eng::RenderMode::ScreenSpaceCamera : eng::RenderMode::ScreenSpaceOverlay;
  if (camera) canvas->set_worldCamera(camera);
  canvas->set_sortingLayerName(sortingLayer);
  canvas->set_sortingOrder(sortingOrder);
  auto* scaler = canvasObject->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  // Expand scales by the smaller of the two ratios, so the 1920 x 1080 frame always fits and spare
  // room is added on one axis. A 1024 x 768 screen scales by 0.533 and gets a canvas of 1920 x
  // 1440 units.
  scaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::Expand;
  return static_cast<eng::RectTransform*>(&canvasObject->transform());
}

}  // namespace

eng::RectTransform* CreateOverlayCanvas(eng::Transform* parent, const char* sortingLayer, int sortingOrder) {
  return CreateCanvas(parent, nullptr, sortingLayer, sortingOrder);
}

// The canvas gets no parent, so no other object takes it along when it is destroyed.
eng::RectTransform* CreateCameraCanvas(eng::Camera& camera, const char* sortingLayer, int sortingOrder) {
  return CreateCanvas(nullptr, &camera, sortingLayer, sortingOrder);
}

// The backdrop is created before the panel so that it draws behind it. The slices of the panel
// ignore touches, so a tap on bare panel between the buttons ends at the backdrop and does not
// reach the game.
PopupFrame CreatePopupFrame(eng::GameObject& root, eng::Vec2 panelSize, int sortingOrder) {
  eng::RectTransform* canvasRect = CreateOverlayCanvas(&root.transform(), "Popup", sortingOrder);

  eng::RectTransform* dim = CreateStretched("Dim", *canvasRect);
  AddImage(*dim, "", kBackdrop)->raycastTarget = true;

  eng::RectTransform* panel = CreateRect("Panel", *canvasRect, {0.5f, 0.5f}, {0, 0}, panelSize);
  AddSlicedImage(*panel, "UI/Panels/popup", kPanelBorders, kCream, kCream);
  return {canvasRect, dim, panel};
}

// The rect is square and the image fills it, so the picture should be square too or it is
// stretched.
eng::Button* CreateRoundButton(const std::string& name, eng::Transform& parent, eng::Vec2 anchor, eng::Vec2 position,
                               const std::string& spritePath, float size) {
  eng::RectTransform* rect = CreateRect(name, parent, anchor, position, {size, size});
  AddImage(*rect, spritePath, kWhite);
  auto* button = rect->gameObject().AddComponent<eng::Button>();
  button->transition = eng::Selectable::Transition::Scale;
  return button;
}

// The colour is the end of the sprite's name: "green" loads UI/Buttons/pill_green, and a name
// without art gives a plain white box that still works as a button. The caption is a child called
// "Label" that starts empty. Its uneven insets, 30 below and 8 above, lift its centre by 11 units.
eng::Button* CreatePillButton(const std::string& name, eng::Transform& parent, eng::Vec2 anchor, eng::Vec2 position,
                              const std::string& colour) {
  eng::RectTransform* rect = CreateRect(name, parent, anchor, position, kPillSize);
  AddImage(*rect, "UI/Buttons/pill_" + colour, kWhite);
  auto* button = rect->gameObject().AddComponent<eng::Button>();
  button->transition = eng::Selectable::Transition::Scale;
  button->scales.pressedScale = 0.92f;
  // The face of the art sits 14 px above its shadow: centre the label on the face.
  eng::RectTransform* labelRect = CreateStretched("Label", *rect, 28, 30, 28, 8);
  LabelStyle style;
  style.fontSize = 56;
  style.color = kWhite;
  style.wrap = false;
  AddLabel(*labelRect, "", style);
  return button;
}

}  // namespace nautilo::content

namespace nautilo::content {

// The slider resizes "Fill", which acts as a window onto art of fixed length, so the bar is
// uncovered from the left and its round end is not squeezed. The caller moves it through the
// returned slider.
eng::Slider* CreateProgressBar(const std::string& name, eng::RectTransform& parent, eng::Vec2 anchor,
                               eng::Vec2 position, eng::Vec2 size, float inset) {
  eng::RectTransform* bar = CreateRect(name, parent, anchor, position, size);
  AddImage(*bar, "UI/Progress/bar_frame", kWhite)->raycastTarget = false;
  eng::RectTransform* area = CreateStretched("FillArea", *bar, inset, inset, inset, inset);
  eng::RectTransform* fill = CreateStretched("Fill", *area);
  // The fill's rect grows with the value and clips the full-length art.
  fill->gameObject().AddComponent<eng::RectMask2D>();
  // The art is sized from the whole bar and not from "Fill", and held at its left edge. For a 600
  // x 60 bar with inset 10 it is 580 x 40; half full, the window is 290 wide and shows the left
  // half.
  eng::RectTransform* art = CreateRect("FillArt", *fill, {0, 0.5f}, {0, 0}, {size.x - 2 * inset, size.y - 2 * inset});
  AddImage(*art, "UI/Progress/bar_fill", kWhite)->raycastTarget = false;
  auto* slider = bar->gameObject().AddComponent<eng::Slider>();
  // The bar only shows progress: a touch must not drag it, and without a transition the disabled
  // state does not change its look.
  slider->set_interactable(false);
  slider->transition = eng::Selectable::Transition::None;
  slider->set_fillRect(fill);
  // Starts empty without calling listeners, since no progress has happened yet.
  slider->SetValueWithoutNotify(0);
  return slider;
}

}  // namespace nautilo::content
