#pragma once
// The templates of the server client's promotion popups
// (game/server/popup_manager.h):
//   "PopupResources/Prefabs/PopupCanvas"    the canvas: dimming layer (off),
//                                           popup root, toast root, in order
//   "PopupResources/Prefabs/Advertisement"  Advertisement: title, picture,
//                                           store button, close button
//   "PopupResources/Prefabs/Affiliate"      Affiliate: picture, button, close
// The picture sits in the middle at its own pixel size; the big green button
// hangs from its bottom edge and the round close button sits on its
// top-right corner, so both follow whatever picture the server sends.
// Main thread only.

namespace nautilo::content {

// Registers the three templates (once; later calls do nothing).
void RegisterPromotionTemplates();

}  // namespace nautilo::content
