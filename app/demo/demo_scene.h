#pragma once
// The engine demo scene shown until the game's scenes are wired in: a sea,
// a few baked animals (coloured quads when the art is not baked), a
// porthole sprite mask, and bubbles where the screen is touched.
namespace nautilo {

void BuildDemoScene();

}  // namespace nautilo
