/*
 * Checks two layers: filling plain structs from parsed JSON, and parsing text or files in the
 * first place. A field is written when its key holds a fitting value and otherwise keeps its
 * default, so the tests compare a filled struct with a freshly built one. Type errors become
 * warnings, prefixed by the innermost SourceScope, whereas malformed text becomes a ParseResult
 * error or a ResourceError. Struct fields are read through a ReadJson overload or through a reader
 * passed in by the caller.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "eng/core/error.h"
#include "eng/data/json.h"
#include "support/light/log_capture.h"
#include "support/light/temp_dir.h"

using eng::LogLevel;
using eng::json::Json;
using testing_support::LogCapture;

namespace record {

// The defaults differ from an empty string and zero, so a field that was left alone can be told
// from one that was cleared.
struct Icon {
  std::string url = "none";
  int size = 94;
};

// Found by argument-dependent lookup.
void ReadJson(const Json& j, Icon& icon) {
  // The reader passes just the bare key, yet warnings are expected to name the full path, such as
  // icon.size or icons[0].url, so the prefix has to come from the enclosing read.
  eng::json::Read(j, "url", icon.url);
  eng::json::Read(j, "size", icon.size);
}

struct Entry {
  bool flag = true;
  int count = 7;
  std::int64_t stamp = -1;
  float ratio = 0.25f;
  double precise = 0.5;
  std::string name = "default";
  // A non-empty default shows that a read replaces the array instead of appending: {1, 2} read
  // from [3, 1, 2] must end with three elements, not five.
  std::vector<int> order{1, 2};
  std::vector<std::string> tags;
  std::map<std::string, std::string> parts;
  Icon icon;
  std::vector<Icon> icons;
};

// The result of each Read is ignored on purpose of the contract: a field that fails keeps its
// default and the fields after it are still read.
void ReadEntry(const Json& j, Entry& e) {
  using eng::json::Read;
  Read(j, "flag", e.flag);
  Read(j, "count", e.count);
  Read(j, "stamp", e.stamp);
  Read(j, "ratio", e.ratio);
  Read(j, "precise", e.precise);
  Read(j, "name", e.name);
  Read(j, "order", e.order);
  Read(j, "tags", e.tags);
  Read(j, "parts", e.parts);
  Read(j, "icon", e.icon);
  Read(j, "icons", e.icons);
}

}  // namespace record

namespace {

TEST(JsonRead, FillsEveryKindOfFieldByExactKeyAndIgnoresUnknownKeys) {
  LogCapture log;
  // Count differs from count by case alone, so a lookup that ignored case could yield 99 instead
  // of -3. The whole number 2 is accepted for the float field without a warning.
  Json j = Json::parse(R"({
    "flag": false, "count": -3, "stamp": 1700000000123, "ratio": 2, "precise": 0.125,
    "name": "고래", "order": [3, 1, 2], "tags": ["a", "b"],
    "parts": {"body": "Art/Whale/body", "tail": "Art/Whale/tail"},
    "icon": {"url": "http://127.0.0.1/i.png", "extra": 1},
    "icons": [{"url": "u1"}, {"size": 10}],
    "Count": 99, "unknown": {"deep": [1, 2, 3]}
  })");
  record::Entry e;
  record::ReadEntry(j, e);
  EXPECT_FALSE(e.flag);
  EXPECT_EQ(e.count, -3);
  EXPECT_EQ(e.stamp, 1700000000123);
  EXPECT_FLOAT_EQ(e.ratio, 2.0f);
  EXPECT_DOUBLE_EQ(e.precise, 0.125);
  EXPECT_EQ(e.name, "고래");
  EXPECT_EQ(e.order, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(e.tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(e.parts.at("tail"), "Art/Whale/tail");
  EXPECT_EQ(e.icon.url, "http://127.0.0.1/i.png");
  EXPECT_EQ(e.icon.size, 94);  // absent inside the nested object: default
  ASSERT_EQ(e.icons.size(), 2u);
  EXPECT_EQ(e.icons[0].url, "u1");
  EXPECT_EQ(e.icons[0].size, 94);
  EXPECT_EQ(e.icons[1].url, "none");
  EXPECT_EQ(e.icons[1].size, 10);
  EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
}

TEST(JsonRead, AbsentKeysAndNullsLeaveDefaultsSilently) {
  LogCapture log;
  record::Entry e;
  // The same entry goes through all three reads, so a default lost in one of them still shows at
  // the end. Treating null as an empty array would turn order from {1, 2} into {}.
  record::ReadEntry(Json::parse(R"({"name": null, "icon": null, "order": null})"), e);
  record::ReadEntry(Json::parse("{}"), e);
  // Not an object at all: nothing to read, nothing to warn about here (the
  // caller decides whether a non-object document is an error).
  record::ReadEntry(Json::parse("[1, 2]"), e);
  record::Entry fresh;
  EXPECT_EQ(e.name, fresh.name);
  EXPECT_EQ(e.order, fresh.order);
  EXPECT_EQ(e.icon.url, fresh.icon.url);
  EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
}

TEST(JsonRead, WrongTypesKeepDefaultsAndWarnNamingTheKey) {
  struct Case {
    const char* json;
    const char* key;        // the path the warning must name
    const char* problem;    // part of the warning
    // Rows that leave out the last initialiser get 0 here; the final row sets 1.
    std::size_t icons = 0;  // elements of "icons" read despite the warning
  };
  // Each row holds exactly one bad value, since exactly one warning is expected. The range rows
  // sit beyond their field's type: 3000000000 is above the int maximum of 2147483647,
  // 18446744073709551615 is above the signed 64-bit maximum, and 1e300 is above the largest float,
  // about 3.4e38. A new row needs the full path of the bad value as its key.
  const Case cases[] = {
      {R"({"flag": 1})", "\"flag\"", "expected a boolean, found an integer"},
      {R"({"flag": "true"})", "\"flag\"", "found a string"},
      {R"({"count": 1.5})", "\"count\"", "expected an integer, found a fractional number"},
      {R"({"count": "7"})", "\"count\"", "expected an integer, found a string"},
      {R"({"count": 3000000000})", "\"count\"", "out of range"},
      {R"({"count": -3000000000})", "\"count\"", "out of range"},
      {R"({"stamp": 18446744073709551615})", "\"stamp\"", "out of range"},
      {R"({"ratio": "0.5"})", "\"ratio\"", "expected a number"},
      {R"({"ratio": 1e300})", "\"ratio\"", "out of range"},
      {R"({"precise": true})", "\"precise\"", "expected a number"},
      {R"({"name": 5})", "\"name\"", "expected a string, found an integer"},
      {R"({"name": ["x"]})", "\"name\"", "found an array"},
      {R"({"order": {"a": 1}})", "\"order\"", "expected an array, found an object"},
      {R"({"order": [4, "5", 6]})", "\"order[1]\"", "expected an integer"},
      {R"({"order": [4, null]})", "\"order[1]\"", "found null"},
      {R"({"tags": "a,b"})", "\"tags\"", "expected an array"},
      {R"({"parts": {"body": 3}})", "\"parts.body\"", "expected a string"},
      {R"({"icon": "x.png"})", "\"icon\"", "expected an object, found a string"},
      {R"({"icon": {"size": "big"}})", "\"icon.size\"", "expected an integer"},
      {R"({"icons": [{"url": "u"}, 7]})", "\"icons[1]\"", "expected an object"},
      {R"({"icons": [{"url": false}]})", "\"icons[0].url\"", "expected a string", 1},
  };
  for (const Case& c : cases) {
    // The capture and the entry are new for each row, so neither warnings nor values carry over.
    LogCapture log;
    record::Entry e;
    {
      // The scope has to be alive while the entry is read, because that is when the warning takes
      // its prefix.
      eng::json::SourceScope scope("server init response");
      record::ReadEntry(Json::parse(c.json), e);
    }
    record::Entry fresh;
    EXPECT_EQ(e.flag, fresh.flag) << c.json;
    EXPECT_EQ(e.count, fresh.count) << c.json;
    EXPECT_EQ(e.stamp, fresh.stamp) << c.json;
    EXPECT_EQ(e.ratio, fresh.ratio) << c.json;
    EXPECT_EQ(e.precise, fresh.precise) << c.json;
    EXPECT_EQ(e.name, fresh.name) << c.json;
    EXPECT_EQ(e.order, fresh.order) << c.json;
    EXPECT_EQ(e.tags, fresh.tags) << c.json;
    EXPECT_EQ(e.parts, fresh.parts) << c.json;
    EXPECT_EQ(e.icon.url, fresh.icon.url) << c.json;
    EXPECT_EQ(e.icon.size, fresh.icon.size) << c.json;
    // An element of the wrong type discards the whole array, so the row with {"url": "u"} followed
    // by 7 yields 0 icons. A bad field inside a proper object costs just that field, so the row
    // with {"url": false} yields 1 icon whose url stays "none".
    ASSERT_EQ(e.icons.size(), c.icons) << c.json;
    for (const auto& icon : e.icons) EXPECT_EQ(icon.url, fresh.icon.url) << c.json;
    // This is an assertion that stops the test, because the next line indexes the first log entry.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1) << c.json << "\n" << log.Dump();
    const std::string& text = log.entries()[0].text;
    EXPECT_NE(text.find("server init response"), std::string::npos) << text;
    EXPECT_NE(text.find(c.key), std::string::npos) << text;
    EXPECT_NE(text.find(c.problem), std::string::npos) << text;
  }
}

TEST(JsonRead, ExplicitReadersForNestedObjectsAndArraysOfObjects) {
  struct Event {
    std::string key;
    std::int64_t interval = 0;
  };
  struct Wrapper {
    Event main;
    std::vector<Event> events;
  };
  // The local structs have no ReadJson overload, so this lambda is handed to both the
  // single-object and the array read.
  auto readEvent = [](const Json& j, Event& e) {
    eng::json::Read(j, "tbl_key", e.key);
    eng::json::Read(j, "interval", e.interval);
  };
  Json j = Json::parse(R"({"main": {"tbl_key": "m", "interval": 5},
                          "events": [{"tbl_key": "a", "interval": 60000}, {"tbl_key": "b"}]})");
  Wrapper w;
  EXPECT_TRUE(eng::json::Read(j, "main", w.main, readEvent));
  EXPECT_TRUE(eng::json::ReadEach(j, "events", w.events, readEvent));
  EXPECT_EQ(w.main.key, "m");
  EXPECT_EQ(w.main.interval, 5);
  ASSERT_EQ(w.events.size(), 2u);
  EXPECT_EQ(w.events[0].interval, 60000);
  EXPECT_EQ(w.events[1].key, "b");
  // The second element has no interval, so it keeps the 0 of a newly made Event.
  EXPECT_EQ(w.events[1].interval, 0);

  LogCapture log;
  Wrapper kept;
  // The existing element makes all-or-nothing visible: the new array starts with a valid object,
  // but its second element [] is not one, so neither may reach the vector and "old" must remain.
  kept.events.push_back({"old", 1});
  EXPECT_FALSE(
      eng::json::ReadEach(Json::parse(R"({"events": [{"tbl_key": "a"}, []]})"), "events", kept.events, readEvent));
  EXPECT_FALSE(eng::json::Read(Json::parse(R"({"main": 3})"), "main", kept.main, readEvent));
  ASSERT_EQ(kept.events.size(), 1u);
  EXPECT_EQ(kept.events[0].key, "old");
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"events[1]\""), 1) << log.Dump();
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"main\""), 1) << log.Dump();
  // Searching backwards from position 0 can match at the start alone, which makes this a test for
  // a prefix.
  EXPECT_NE(log.entries()[0].text.rfind("JSON", 0), std::string::npos) << "no source scope: generic prefix";
}

TEST(JsonRead, SourceScopesNestAndRestore) {
  LogCapture log;
  int v = 0;
  {
    // Each scope ends with its block, so the three bad reads see the inner name, then the outer
    // one again, then the generic prefix.
    eng::json::SourceScope outer("outer.json");
    {
      eng::json::SourceScope inner("inner.json");
      eng::json::Read(Json::parse(R"({"a": "x"})"), "a", v);
    }
    eng::json::Read(Json::parse(R"({"b": "x"})"), "b", v);
  }
  eng::json::Read(Json::parse(R"({"c": "x"})"), "c", v);
  ASSERT_EQ(log.entries().size(), 3u);
  EXPECT_EQ(log.entries()[0].text.rfind("inner.json: \"a\"", 0), 0u) << log.Dump();
  EXPECT_EQ(log.entries()[1].text.rfind("outer.json: \"b\"", 0), 0u) << log.Dump();
  EXPECT_EQ(log.entries()[2].text.rfind("JSON: \"c\"", 0), 0u) << log.Dump();
}

TEST(JsonParse, MalformedTextIsAnErrorNamingTheSourceAndPlace) {
  // Besides broken syntax, the list covers empty text, a trailing comma, single quotes, a byte
  // that is never valid in UTF-8, and extra text after a complete document.
  const char* bad[] = {"",         "{",   "{\"a\": }",         "{\"a\": 1,}", "[1 2]",
                       "{'a': 1}", "nul", "{\"a\": \"\xff\"}", "{} trailing"};
  for (const char* text : bad) {
    eng::json::ParseResult r = eng::json::Parse(text, "Clips/whale.clip.json");
    EXPECT_FALSE(r.ok()) << text;
    EXPECT_FALSE(static_cast<bool>(r));
    EXPECT_EQ(r.error.rfind("Clips/whale.clip.json: malformed JSON: ", 0), 0u) << r.error;
    // The JSON library's own exception tag must not leak into the message.
    EXPECT_EQ(r.error.find("[json.exception"), std::string::npos) << r.error;
    EXPECT_TRUE(r.value.is_null());
    // The throwing variant gets the same text. The second argument is a label for messages; the
    // text itself is passed in, so no such file has to exist.
    try {
      eng::json::ParseOrThrow(text, "Clips/whale.clip.json");
      ADD_FAILURE() << "no throw for " << text;
    } catch (const eng::ResourceError& e) {
      EXPECT_EQ(e.path(), "Clips/whale.clip.json");
    }
  }
  eng::json::ParseResult r = eng::json::Parse("{\n  \"a\": 1,\n  \"b\": ]\n}", "x.json");
  EXPECT_NE(r.error.find("line 3"), std::string::npos) << r.error;

  eng::json::ParseResult ok = eng::json::Parse(R"({"a": [1, 2]})", "x.json");
  ASSERT_TRUE(ok.ok()) << ok.error;
  EXPECT_EQ(ok.value["a"][1], 2);
}

TEST(JsonParse, FilesAreReadWholeAndMissingOnesNamed) {
  testing_support::TempDir dir;
  {
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete before they are parsed.
    std::ofstream(dir / "a.json") << R"({"x": "y"})";
    std::ofstream(dir / "bad.json") << R"({"x": )";
  }
  auto good = eng::json::ParseFile(dir / "a.json");
  ASSERT_TRUE(good.ok()) << good.error;
  EXPECT_EQ(good.value["x"], "y");
  EXPECT_EQ(eng::json::LoadFileOrThrow(dir / "a.json")["x"], "y");

  auto missing = eng::json::ParseFile(dir / "none.json");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find((dir / "none.json").string()), std::string::npos) << missing.error;
  EXPECT_NE(missing.error.find("no such file"), std::string::npos) << missing.error;
  // The same missing file gives an error result from ParseFile but an exception here.
  EXPECT_THROW(eng::json::LoadFileOrThrow(dir / "none.json"), eng::ResourceError);

  auto bad = eng::json::ParseFile(dir / "bad.json");
  EXPECT_NE(bad.error.find((dir / "bad.json").string() + ": malformed JSON"), std::string::npos) << bad.error;
  try {
    eng::json::LoadFileOrThrow(dir / "bad.json");
    ADD_FAILURE() << "no throw";
  } catch (const eng::ResourceError& e) {
    EXPECT_EQ(e.path(), (dir / "bad.json").string());
  }
}

}  // namespace
