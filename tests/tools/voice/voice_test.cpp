#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "wav.h"

namespace fs = std::filesystem;
using nautilo::synth::PeakDb;
using nautilo::synth::ReadWav;

namespace {

// Keys of the narration table, skipping its header and '#' lines.
std::vector<std::string> Keys() {
  std::ifstream in(NAUTILO_VOICE_LINES);
  EXPECT_TRUE(in) << "cannot read " << NAUTILO_VOICE_LINES;
  std::vector<std::string> keys;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string key = line.substr(0, line.find('\t'));
    if (first && key == "key") {
      first = false;
      continue;
    }
    first = false;
    keys.push_back(key);
  }
  return keys;
}

double RmsDb(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return 10.0 * std::log10(sum / static_cast<double>(s.size()) + 1e-20);
}

TEST(Narration, EveryLineIsSpokenInBothLanguagesAtASaneLengthAndLevel) {
  const char* dir = std::getenv("NAUTILO_ASSETS");
  ASSERT_NE(dir, nullptr) << "NAUTILO_ASSETS is not set";
  const fs::path voice = fs::path(dir) / "Voice";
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
      const fs::path wav = voice / (name + ".wav"), ogg = voice / (name + ".ogg");
      if (fs::exists(ogg)) continue;  // a recording; its level is the recorder's business
      ASSERT_TRUE(fs::exists(wav)) << "missing " << wav;
      auto w = ReadWav(wav);
      EXPECT_GE(w.Seconds(), 0.3);
      EXPECT_LE(w.Seconds(), 6.0);
      const double peak = PeakDb(w.samples);
      EXPECT_LT(peak, -0.3) << "clipped";
      EXPECT_GT(peak, -6.0) << "too quiet";
      EXPECT_GT(RmsDb(w.samples), -35.0) << "mostly silence";
    }
  }
}

}  // namespace
