#pragma once
// Registers the render module's resource loaders with eng::Resources:
// Sprite and Texture from "<path>.png" (a sprite with its optional
// ".sprite.json" sidecar). The App calls it at start-up; tests that load
// sprites by resource path without an App call it themselves. Idempotent.
namespace eng {

void RegisterRenderResources();

}  // namespace eng
