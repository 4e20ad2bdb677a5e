#pragma once
// Registers the render module's resource loaders with eng::Resources:
// Sprite and Texture from "<path>.png" (a sprite with its optional
// ".sprite.json" sidecar), Font from "<path>.ttf". The App calls it at
// start-up; tests that load these by resource path without an App call it
// themselves. Idempotent.
namespace eng {

void RegisterRenderResources();

}  // namespace eng
