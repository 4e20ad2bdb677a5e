/*
 * Checks how XML becomes a list of records and how those records are indexed by key. XmlTable
 * turns the elements inside <data> into records with line numbers and ordered attributes;
 * XmlDictionary adds the rule that every record carries a unique key attribute. Parse takes text
 * and a label for messages, while Load uses the file's path as that label. A document that cannot
 * be used raises ResourceError and a failed Get raises MissingKeyError, so the failure tests
 * search the message for the source, key or line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "eng/core/error.h"
#include "eng/data/xml_dictionary.h"
#include "eng/data/xml_table.h"
#include "support/light/temp_dir.h"

using namespace eng;

namespace {

const char* kWords = R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <!-- the language names -->
  <word key="cur_language" korWord="한국어" engWord="English"/>
  stray text between records
  <entry engWord="Tap\nthe whale" key="tap_whale" korWord="고래를&#10;눌러요"/>
  <![CDATA[ <not a="record"/> ]]>
  <w key="amp" engWord="Fish &amp; Chips &lt;3" korWord=""/>
</data>
)";

void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Runs `f`, which must throw E; returns its message.
template <class E, class F> std::string ThrownMessage(F&& f) {
  // Handlers are tried in order, so E has to come before std::exception, which would otherwise
  // catch it first. A wrong type or no throw gives a text that lacks the expected parts, so the
  // caller's search fails and prints the reason.
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("wrong exception type: ") + e.what();
  }
  return "nothing thrown";
}

TEST(XmlTable, RecordsKeepDocumentOrderAndAttributeOrderAndSkipNonElements) {
  XmlTable t = XmlTable::Parse(kWords, "Xml/words.xml");
  EXPECT_EQ(t.source, "Xml/words.xml");
  ASSERT_EQ(t.records.size(), 3u);

  const XmlRecord& second = t.records[1];
  EXPECT_EQ(second.element, "entry");
  EXPECT_EQ(second.line, 6);
  ASSERT_EQ(second.attributes.size(), 3u);
  EXPECT_EQ(second.attributes[0].name, "engWord");
  EXPECT_EQ(second.attributes[1].name, "key");
  EXPECT_EQ(second.attributes[2].name, "korWord");
  // The two characters backslash and n stay as they are: turning them into
  // a line break is the reader's business.
  EXPECT_EQ(second.Get("engWord"), "Tap\\nthe whale");
  // A character reference to a line feed is a line feed (XML's rule), while
  // a raw line break inside an attribute is normalised to a space.
  EXPECT_EQ(second.Get("korWord"), "고래를\n눌러요");
  EXPECT_EQ(XmlTable::Parse("<data><a v=\"one\ntwo\"/></data>", "s").records[0].Get("v"), "one two");

  EXPECT_EQ(t.records[0].Get("korWord"), "한국어");
  EXPECT_EQ(t.records[2].Get("engWord"), "Fish & Chips <3");
  // An empty attribute counts as present: Get returns its empty value instead of throwing, and Has
  // is true.
  EXPECT_EQ(t.records[2].Get("korWord"), "");
  EXPECT_TRUE(t.records[2].Has("korWord"));
}

TEST(XmlTable, AttributeLookupMissesAreExplicit) {
  XmlTable t = XmlTable::Parse(kWords, "Xml/words.xml");
  const XmlRecord& r = t.records[0];
  EXPECT_EQ(r.Find("nope"), nullptr);
  EXPECT_FALSE(r.Has("nope"));
  EXPECT_EQ(r.GetOr("nope", "fallback"), "fallback");
  EXPECT_EQ(r.GetOr("engWord", "fallback"), "English");
  // Lookup is by exact name.
  EXPECT_EQ(r.Find("engword"), nullptr);
  // Just the record is asked, yet the message has to name the document and the line, so a bad
  // lookup can be traced to its place in the XML.
  std::string message = ThrownMessage<MissingKeyError>([&] { r.Get("nope"); });
  EXPECT_NE(message.find("\"nope\""), std::string::npos) << message;
  EXPECT_NE(message.find("Xml/words.xml"), std::string::npos) << message;
  EXPECT_NE(message.find("line 4"), std::string::npos) << message;
}

TEST(XmlTable, EmptyDataHasNoRecordsAndByteOrderMarkIsAccepted) {
  EXPECT_TRUE(XmlTable::Parse("<data/>", "empty").records.empty());
  // The three leading bytes are the UTF-8 byte order mark and must not be taken for text in front
  // of the top element.
  XmlTable t = XmlTable::Parse("\xEF\xBB\xBF<data><a key=\"k\"/></data>", "bom");
  ASSERT_EQ(t.records.size(), 1u);
  EXPECT_EQ(t.records[0].Get("key"), "k");
}

TEST(XmlTable, MalformedDocumentsAreResourceErrorsNamingTheSource) {
  struct Case {
    const char* text;
    const char* expect;  // part of the message
  };
  // Some rows are not well formed, while others are well formed but have the wrong shape: <words>
  // is refused because the top element must be <data>, and a second <data/> is refused because
  // there may be one top element.
  const Case cases[] = {
      {"", "no top element"},
      {"   <!-- only a comment -->  ", "no top element"},
      {"<data><a key=\"x\"></data>", "line 1"},
      {"<data>\n<a key=\"x\" key2=\"y/>\n</data>", "malformed XML"},
      {"<data><a key=x/></data>", "malformed XML"},
      {"<words><a key=\"x\"/></words>", "<words>"},
      {"<data/><data/>", "second top element"},
      {"not xml at all", "no top element"},
  };
  for (const Case& c : cases) {
    try {
      XmlTable::Parse(c.text, "Xml/broken.xml");
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const ResourceError& e) {
      EXPECT_EQ(e.path(), "Xml/broken.xml") << c.text;
      std::string what = e.what();
      EXPECT_NE(what.find("Xml/broken.xml"), std::string::npos) << what;
      EXPECT_NE(what.find(c.expect), std::string::npos) << c.text << " -> " << what;
    }
  }
}

TEST(XmlTable, ErrorPositionIsTheLineOfTheFault) {
  std::string message = ThrownMessage<ResourceError>(
      [] { XmlTable::Parse("<data>\n  <a key=\"1\"/>\n  <b key=\"2\">\n</data>\n", "x.xml"); });
  EXPECT_NE(message.find("line 4"), std::string::npos) << message;
}

TEST(XmlTable, LoadsFilesAndNamesMissingOnes) {
  testing_support::TempDir dir;
  WriteFile(dir / "words.xml", kWords);
  XmlTable t = XmlTable::Load(dir / "words.xml");
  EXPECT_EQ(t.records.size(), 3u);
  EXPECT_EQ(t.source, (dir / "words.xml").string());

  // The second path is an existing directory, which must fail like a missing file and not pass as
  // an empty document.
  for (const auto& p : {dir / "missing.xml", dir.path()}) {
    try {
      XmlTable::Load(p);
      ADD_FAILURE() << "no error for " << p;
    } catch (const ResourceError& e) {
      EXPECT_EQ(e.path(), p.string());
    }
  }

  WriteFile(dir / "broken.xml", "<data><a>");
  std::string message = ThrownMessage<ResourceError>([&] { XmlTable::Load(dir / "broken.xml"); });
  EXPECT_NE(message.find((dir / "broken.xml").string()), std::string::npos) << message;
}

TEST(XmlDictionary, KeysMapToRecordsInDocumentOrder) {
  XmlDictionary d = XmlDictionary::Parse(kWords, "Xml/words.xml");
  ASSERT_EQ(d.size(), 3u);
  std::vector<std::string> keys;
  for (const XmlRecord& r : d) keys.push_back(r.Get("key"));
  EXPECT_EQ(keys, (std::vector<std::string>{"cur_language", "tap_whale", "amp"}));
  EXPECT_EQ(d.Get("cur_language").Get("engWord"), "English");
  // Find returns the address of the element inside records(), not of a copy, so the pointer must
  // not outlive the dictionary.
  EXPECT_EQ(d.Find("tap_whale"), &d.records()[1]);
  EXPECT_TRUE(d.Contains("amp"));
  EXPECT_FALSE(d.Contains("AMP"));
  EXPECT_EQ(d.Find("missing"), nullptr);

  std::string message = ThrownMessage<MissingKeyError>([&] { d.Get("missing"); });
  EXPECT_NE(message.find("\"missing\""), std::string::npos) << message;
  EXPECT_NE(message.find("Xml/words.xml"), std::string::npos) << message;
}

TEST(XmlDictionary, DuplicateKeyFailsNamingFileKeyAndBothLines) {
  testing_support::TempDir dir;
  WriteFile(dir / "popups.xml",
            "<data>\n"
            "  <p key=\"game_quit\" a=\"1\"/>\n"
            "  <p key=\"force_update\"/>\n"
            "  <p key=\"game_quit\" a=\"2\"/>\n"
            "</data>\n");
  try {
    XmlDictionary::Load(dir / "popups.xml");
    FAIL() << "duplicate key accepted";
  } catch (const ResourceError& e) {
    std::string what = e.what();
    EXPECT_EQ(e.path(), (dir / "popups.xml").string());
    EXPECT_NE(what.find((dir / "popups.xml").string()), std::string::npos) << what;
    EXPECT_NE(what.find("duplicate key \"game_quit\""), std::string::npos) << what;
    EXPECT_NE(what.find("line 4"), std::string::npos) << what;
    EXPECT_NE(what.find("first on line 2"), std::string::npos) << what;
  }
}

TEST(XmlDictionary, RecordWithoutKeyFailsTheLoad) {
  // The first record is complete, but one element without a key is enough to refuse the whole
  // document.
  std::string message = ThrownMessage<ResourceError>(
      [] { XmlDictionary::Parse("<data>\n<a key=\"x\"/>\n<b name=\"y\"/>\n</data>", "Xml/sceneConfigurations.xml"); });
  EXPECT_NE(message.find("Xml/sceneConfigurations.xml"), std::string::npos) << message;
  EXPECT_NE(message.find("<b> on line 3"), std::string::npos) << message;
  EXPECT_NE(message.find("\"key\""), std::string::npos) << message;
}

TEST(XmlDictionary, KeysAreCaseSensitiveAndMayBeEmpty) {
  // An empty key is a key like any other and can be looked up, unlike a missing key attribute,
  // which fails the load.
  XmlDictionary d =
      XmlDictionary::Parse("<data><a key=\"A\" v=\"1\"/><a key=\"a\" v=\"2\"/><a key=\"\" v=\"3\"/></data>", "s");
  EXPECT_EQ(d.Get("A").Get("v"), "1");
  EXPECT_EQ(d.Get("a").Get("v"), "2");
  EXPECT_EQ(d.Get("").Get("v"), "3");
}

}  // namespace
