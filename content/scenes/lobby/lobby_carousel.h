#pragma once
// The lobby's chapter carousel, built under a UI parent: a horizontal
// scroll view carrying a LoopScrollView and the nine chapter items in
// carousel order (Whale ... Adventure; the object names give the lobby's
// narration keys, "narr_" + the lower-case name). Each item is a soft round
// plate with a button (wired to `onSelectAnimal`) and its animal's idle clip
// on a child that pulses while at the side; the adventure item shows the
// submarine.
//
// The parent must lie under a camera-mode canvas: the animals are clips
// (world renderers) drawn in that camera's pass right above the canvas, on
// its sorting layer at its order + 1, so they stand on their plates, and
// popups (overlay canvases) cover them. Call LoopScrollView::InitScrollItem
// on the scene's first frame (the lobby does). Main thread only.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/loop_scroll_item.h"
#include "game/core/loop_scroll_view.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

namespace nautilo::content {

// Object names of the items, in carousel order (index + 2 is the chapter).
inline constexpr std::array<std::string_view, 9> kCarouselItemNames = {
    "Whale", "Shark", "Crab", "Turtle", "Fish", "Blowfish", "Seal", "Penguin", "Adventure",
};

// The clip an item shows ("Clips/Animals/<Animal>/idle").
std::string CarouselClipPath(std::string_view itemName);

// Where the animals draw: on the sorting layer of the canvas that draws
// the carousel, one order above it (a warning when that canvas is not a
// camera canvas, which would cover them).
void SortCarouselClips(const LoopScrollView& view, const eng::Canvas& canvas);

// Builds the carousel filling the width of `parent`; returns its view.
LoopScrollView* BuildLobbyCarousel(eng::RectTransform& parent, std::function<void(LoopScrollItem&)> onSelectAnimal);

}  // namespace nautilo::content
