#pragma once
// The building blocks of the game's UI templates: the shared palette, the
// round font, sprites by resource path, and makers for rects, labels and the
// big pill buttons of popups. Builders call these inside a template builder
// (eng/scene/templates.h); every object they make goes under the given parent.
//
// Missing art or a missing font never fails a build: the piece is made
// without it (an image without a sprite draws its plain colour, a label
// without a font draws nothing) and one warning names what is missing, so
// logic tests run without baked assets. Main thread only.
#include <memory>
#include <string>

#include "eng/core/math.h"
#include "eng/ui/text.h"

namespace eng {
class AudioClip;
class Camera;
class Button;
class Font;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Sprite;
class Transform;
}  // namespace eng

namespace nautilo::content {

// Palette (assets/art/STYLE.md).
inline constexpr eng::Color kInk = eng::Color::FromRgba8(0x1F, 0x35, 0x50);
inline constexpr eng::Color kCream = eng::Color::FromRgba8(0xFF, 0xF6, 0xE0);
inline constexpr eng::Color kSeaBlue = eng::Color::FromRgba8(0x3F, 0xA9, 0xF5);
inline constexpr eng::Color kCoralOrange = eng::Color::FromRgba8(0xFF, 0x8C, 0x42);
inline constexpr eng::Color kWhite = eng::Color::White();
// The backdrop behind popups: the deep sea, dimmed.
inline constexpr eng::Color kBackdrop = eng::Color(0.06f, 0.14f, 0.24f, 0.62f);

// Registers resource loaders the UI needs, where no module did: fonts
// ("Fonts/<name>" -> .ttf) and audio clips ("Sound/..." -> .ogg or .wav).
// Idempotent.
void RegisterUiResourceLoaders();

// NanumSquareRound Bold (or Regular), cached for the run; nullptr (one
// warning) when the font is not among the baked assets.
std::shared_ptr<eng::Font> RoundFont(bool bold = true);
// The sprite at `path`, or nullptr (one warning per path) when it is missing.
std::shared_ptr<eng::Sprite> UiSprite(const std::string& path);
// The audio clip at `path`, or nullptr (one warning per path) when it is
// missing or cannot be read.
std::shared_ptr<eng::AudioClip> UiClip(const std::string& path);

// A UI object under `parent`, anchored and pivoted at `anchor` of the
// parent's rect, its pivot `position` away from that point, `size` big.
eng::RectTransform* CreateRect(const std::string& name, eng::Transform& parent, eng::Vec2 anchor, eng::Vec2 position,
                               eng::Vec2 size);
// A UI object that fills its parent, inset by `inset` (left, bottom, right, top).
eng::RectTransform* CreateStretched(const std::string& name, eng::Transform& parent, float left = 0, float bottom = 0,
                                    float right = 0, float top = 0);

// An image of `sprite` (or plain `color` without one) on `rect`.
eng::Image* AddImage(eng::RectTransform& rect, const std::string& spritePath, eng::Color color = kWhite);

// Sprite borders in texture pixels that keep their size when a sliced image
// is stretched (the rounded corners, the header band).
struct SliceBorders {
  float left = 0, bottom = 0, right = 0, top = 0;
};
// `spritePath` drawn over `rect` as a nine-slice: corners keep their size,
// edges stretch along one axis, the centre is `centre` (a plain colour, as
// the panels' insides are flat) or, with a clear `centre`, the stretched
// middle of the sprite. The pieces go into a first child "Frame", so the
// rect's own children draw over them. Without the sprite, the rect gets a
// plain `fallback` image instead.
// Pieces are cut into tiles of at most 256 texture pixels: SDL's software
// renderer (headless screenshots) garbles textured triangles that map a wide
// texture span onto a large area.
void AddSlicedImage(eng::RectTransform& rect, const std::string& spritePath, SliceBorders borders, eng::Color centre,
                    eng::Color fallback);

// The panel art's corners and blue band keep their size at any panel size.
inline constexpr SliceBorders kPanelBorders{80, 80, 80, 150};
// Height of the panel art's blue band on the canvas (titles sit on it).
inline constexpr float kPanelBand = 130;

// An overlay canvas "Canvas" on `sortingLayer` at `sortingOrder`, scaled
// from the 1920 x 1080 frame (Expand): under `parent`, or a root of the
// active scene without one.
eng::RectTransform* CreateOverlayCanvas(eng::Transform* parent, const char* sortingLayer, int sortingOrder = 0);
// The same drawn through `camera`, sorted with the world on `sortingLayer`:
// a scene's own screen (title, lobby), which the promotion popups (drawn
// through the camera on a later layer) and the overlay popups cover.
eng::RectTransform* CreateCameraCanvas(eng::Camera& camera, const char* sortingLayer, int sortingOrder = 0);

// What every popup-like template stands on: an overlay canvas "Canvas" on
// the "Popup" sorting layer at `sortingOrder` (scaled from the 1920 x 1080
// frame, Expand), a full-screen "Dim" backdrop that takes every touch meant
// for what lies behind, and a cream "Panel" of `panelSize` in the middle.
struct PopupFrame {
  eng::RectTransform* canvas;
  eng::RectTransform* dim;
  eng::RectTransform* panel;
};
PopupFrame CreatePopupFrame(eng::GameObject& root, eng::Vec2 panelSize, int sortingOrder = 0);

struct LabelStyle {
  int fontSize = 52;
  eng::Color color = kInk;
  eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter;
  bool bold = true;
  bool wrap = true;
  float lineSpacing = 1.1f;
};
eng::Text* AddLabel(eng::RectTransform& rect, const std::string& text, const LabelStyle& style);

// A pill button (400 x 170 art, "UI/Buttons/pill_<colour>") with a centred
// white label named "Label". It shrinks a little while pressed, on real
// time, so it answers a finger while the game is paused.
eng::Button* CreatePillButton(const std::string& name, eng::Transform& parent, eng::Vec2 anchor, eng::Vec2 position,
                              const std::string& colour);

// A round picture button (`spritePath`, `size` across) whose pivot sits
// `position` away from `anchor` of the parent; it shrinks a little when
// pressed.
eng::Button* CreateRoundButton(const std::string& name, eng::Transform& parent, eng::Vec2 anchor, eng::Vec2 position,
                               const std::string& spritePath, float size = 160);
// The corner buttons of a screen (settings, back, promotion): their size and
// how far the centre of one sits from the screen's corner.
inline constexpr float kCornerButtonSize = 160;
inline constexpr float kCornerButtonInset = 40 + kCornerButtonSize / 2;

// A progress bar nobody can drag (a gauge, the parental gate's hold): the
// frame art, and inside it, `inset` px in, the fill art clipped to the
// value (so its rounded end keeps its shape). Its rect is `name` at
// `position` from `anchor` of the parent, `size` across; value 0.
eng::Slider* CreateProgressBar(const std::string& name, eng::RectTransform& parent, eng::Vec2 anchor,
                               eng::Vec2 position, eng::Vec2 size, float inset);

// Size of the pill art on the canvas.
inline constexpr eng::Vec2 kPillSize{400, 170};

}  // namespace nautilo::content
