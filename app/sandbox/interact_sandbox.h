#pragma once
// The interaction sandbox: not part of the game's flow, a scene that shows
// the interaction pieces at work side by side, for scripted headless runs
// and screenshots (app/sandbox/interact.script):
//   left    a bubble spawner; a fish in a bubble pops after three taps;
//   middle  a trail of three bubbles that one stroke cuts to free a fish;
//   right   a fish dragged into its home bubble (a one-target drag game);
//           let go elsewhere, it glides back; placed, it sparkles.
// It logs "sandbox: every moment done" once the bubble popped, the cut is
// complete, a missed drop glided back and a drop was judged a success.
// Main thread only.
namespace nautilo {

void BuildInteractSandbox();

}  // namespace nautilo
