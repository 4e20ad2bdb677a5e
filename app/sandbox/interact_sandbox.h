#pragma once
// The interaction sandbox: not part of the game's flow, a scene that shows
// the interaction pieces at work side by side, for scripted headless runs
// and screenshots (app/sandbox/interact.script):
//   left    a bubble spawner; a fish in a bubble pops after three taps;
//   middle  a trail of three bubbles that one stroke cuts to free a fish;
//   right   room for a drag onto a target.
// It logs "sandbox: every moment done" once the bubble popped and the cut
// is complete. Main thread only.
namespace nautilo {

void BuildInteractSandbox();

}  // namespace nautilo
