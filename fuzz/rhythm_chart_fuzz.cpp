// libFuzzer harness: the rhythm game's chart (Load_Chaebo's reading, on
// text), then a play of it: the beat clock runs with a tap on every line
// each tick. ResourceError and MissingKeyError are the documented refusals;
// a crash, a sanitizer report, a hang, a leak or any other exception is a
// finding, and so is a chart that can never end (a note at no finite beat
// is never missed, so the game would wait for it forever).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "eng/core/error.h"
#include "fuzz_input.h"
#include "game/chapters/minigames/rhythm_game_base.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nautilo::RhythmGameBase game;
  try {
    game.LoadChaeboText(fuzz::Text(data, size), "fuzz.xml");
  } catch (const eng::ResourceError&) {
    return 0;
  } catch (const eng::MissingKeyError&) {
    return 0;
  }
  for (const nautilo::RhythmGame_Note& note : game.notes)
    if (!std::isfinite(note.CurBit())) __builtin_trap();
  bool complete = false;
  game.complete = [&] { complete = true; };
  for (int tick = 0; tick < 64 && !complete; ++tick) {
    for (int line = 0; line < 4; ++line) (void)game.TryClickNote(line);
    game.Tick(0.25f);
  }
  return 0;
}
