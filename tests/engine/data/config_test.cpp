/*
 * Checks that a config survives bad input, converts values by type and can be installed for the
 * whole process. Each test builds one from a temporary file or inline JSON, then compares both the
 * values handed back and the messages held by a LogCapture, because a bad file or value is logged
 * while the caller still gets a usable default. The last test changes state shared by the process,
 * so its install calls have to run in the order written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "eng/data/config.h"
#include "support/light/log_capture.h"
#include "support/light/temp_dir.h"

using eng::Config;
using eng::LogLevel;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// The stream is a temporary, so it is flushed and closed when the statement ends, before a test
// loads the file.
void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(Config, UnusableFilesGiveAnEmptyConfigAndOneErrorNamingTheFile) {
  TempDir dir;
  // The text breaks off after a complete pair, so a half-parsed document that kept serverAddress
  // would be noticed.
  Write(dir / "malformed.json", "{ \"serverAddress\": \"http://10.0.0.1\", ");
  Write(dir / "array.json", R"(["serverAddress", "http://10.0.0.1"])");
  Write(dir / "empty.json", "");
  for (const auto& file : {dir / "malformed.json", dir / "array.json", dir / "empty.json", dir / "missing.json"}) {
    LogCapture log;
    Config c = Config::Load(file);
    EXPECT_FALSE(c.Has("serverAddress")) << file;
    EXPECT_EQ(c.Get<std::string>("serverAddress", "fallback"), "fallback");
    EXPECT_EQ(c.source(), "");
    EXPECT_EQ(log.Errors(), 1) << file << "\n" << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, "using the defaults"), 1) << log.Dump();
  }
  LogCapture log;
  EXPECT_FALSE(Config::FromText("{ nope", "inline").Has("nope"));
  EXPECT_EQ(log.Count(LogLevel::Error, "inline: malformed JSON"), 1) << log.Dump();
}

TEST(Config, TypedLookupsTakeTheCallersDefaultAndWarnOnTheWrongType) {
  LogCapture log;
  const Config c = Config::FromText(R"({
    "name": "sea", "count": 42, "big": 12345678901, "ratio": 0.5, "whole": 2, "on": true,
    "nothing": null, "countText": "42", "huge": 1e300, "flag": 1
  })",
                                    "cfg.json");
  EXPECT_EQ(c.source(), "cfg.json");
  EXPECT_EQ(c.Get("name", "x"), "sea");
  EXPECT_EQ(c.Get("count", 0), 42);
  // 12345678901 does not fit a 32-bit int, so the same key is refused further down when read as
  // one.
  EXPECT_EQ(c.Get<std::int64_t>("big", 0), 12345678901);
  EXPECT_DOUBLE_EQ(c.Get("ratio", 0.0), 0.5);
  EXPECT_DOUBLE_EQ(c.Get("whole", 0.0), 2.0);
  EXPECT_TRUE(c.Get("on", false));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();

  // Absent and null: the default, silently.
  EXPECT_EQ(c.Get("absent", 7), 7);
  EXPECT_EQ(c.Get("nothing", "kept"), "kept");
  EXPECT_TRUE(c.Has("name"));
  EXPECT_FALSE(c.Has("nothing"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();

  // Wrong type or out of range: the default, with a warning naming file and key.
  const char* wrong[] = {"countText", "big", "huge", "flag"};
  // No key holds -1, so finding it afterwards proves that a failed Read leaves its output alone.
  int value = -1;
  EXPECT_FALSE(c.Read("countText", value));
  EXPECT_FALSE(c.Read("big", value));  // beyond int
  EXPECT_EQ(value, -1);
  EXPECT_EQ(c.Get("huge", 3), 3);
  EXPECT_FALSE(c.Get("flag", false));
  for (const char* key : wrong)
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string("cfg.json: \"") + key + "\""), 1) << key << "\n" << log.Dump();

  c.Warn("name", "not a sea animal");
  EXPECT_EQ(log.Count(LogLevel::Warning, "cfg.json: \"name\": not a sea animal"), 1) << log.Dump();
}

TEST(Config, TheInstalledConfigIsTheRunsUntilReplaced) {
  Config::Install(Config::FromText(R"({"level": 3})", "run"));
  Config copy = Config::Current();
  // This also leaves an empty config behind, so level does not leak into tests that run later in
  // the process.
  Config::Install(Config{});
  EXPECT_EQ(Config::Current().Get("level", 0), 0);
  EXPECT_EQ(copy.Get("level", 0), 3);  // copies outlive the installed one
}

}  // namespace
