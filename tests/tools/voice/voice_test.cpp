/*
 * Checks the baked narration against the table of lines it is made from. The keys read from the
 * table decide which files must exist, one for each key and language, and each file that isn't a
 * recording is decoded and measured for length, peak and average level. It needs the
 * NAUTILO_ASSETS variable and a finished bake.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eng/audio/audio_clip.h"
#include "wav.h"

namespace fs = std::filesystem;
using nautilo::synth::PeakDb;

namespace {

// Keys of the narration table, skipping its header and '#' lines.
std::vector<std::string> Keys() {
  std::ifstream in(NAUTILO_VOICE_LINES);
  // An ASSERT can't be used in a function that returns a value. If the file can't be read, the
  // list stays empty and the caller's own assertion stops the test.
  EXPECT_TRUE(in) << "cannot read " << NAUTILO_VOICE_LINES;
  std::vector<std::string> keys;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Without a tab, find gives npos and the whole line becomes the key.
    std::string key = line.substr(0, line.find('\t'));
    // Only the first line that is neither blank nor a comment can be the header; a later row whose
    // key is "key" is kept.
    if (first && key == "key") {
      first = false;
      continue;
    }
    first = false;
    keys.push_back(key);
  }
  return keys;
}

// Average level in dB: a constant 0.1 has a mean square of 0.01, which gives -20. The 1e-20 turns
// pure silence into -200 instead of the logarithm of zero.
double RmsDb(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return 10.0 * std::log10(sum / static_cast<double>(s.size()) + 1e-20);
}

TEST(Narration, EveryLineIsSpokenInBothLanguagesAtASaneLengthAndLevel) {
  const char* dir = std::getenv("NAUTILO_ASSETS");
  ASSERT_NE(dir, nullptr) << "NAUTILO_ASSETS is not set";
  const fs::path voice = fs::path(dir) / "Voice";
  const fs::path recorded = fs::path(NAUTILO_VOICE_LINES).parent_path() / "recorded";
  ASSERT_TRUE(fs::exists(voice)) << "no baked narration under " << voice << ": build the nautilo_assets target";
  const auto keys = Keys();
  ASSERT_FALSE(keys.empty());
  for (const char* key : {"narr_title", "narr_whale", "narr_shark", "narr_crab", "narr_turtle", "narr_fish",
                          "narr_blowfish", "narr_seal", "narr_penguin", "narr_adventure"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << "the lobby needs " << key;
  for (const auto& key : keys) {
    for (const char* lang : {"ko", "en"}) {
      const std::string name = key + "_" + lang;
      SCOPED_TRACE(name);
      const fs::path ogg = voice / (name + ".ogg");
      // Comes before the exception for recordings, so a recorded line must be present in the bake
      // too.
      ASSERT_TRUE(fs::exists(ogg)) << "missing " << ogg;
      if (fs::exists(recorded / (name + ".ogg")) || fs::exists(recorded / (name + ".wav")))
        continue;  // a recording; its level is the recorder's business
      // Decoded by the game's own loader: what the child hears.
      auto clip = eng::AudioClip::LoadFile(ogg);
      std::vector<float> samples;
      for (int16_t v : clip->data()) samples.push_back(static_cast<float>(v) / 32768.0f);
      EXPECT_GE(clip->length(), 0.3);
      EXPECT_LE(clip->length(), 6.0);
      const double peak = PeakDb(samples);
      EXPECT_LT(peak, -0.1) << "clipped";
      EXPECT_GT(peak, -6.0) << "too quiet";
      // The peak alone could come from one short click; the average shows that there is sound for
      // much of the clip.
      EXPECT_GT(RmsDb(samples), -35.0) << "mostly silence";
    }
  }
}

}  // namespace
