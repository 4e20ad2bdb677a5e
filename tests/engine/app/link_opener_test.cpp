/*
 * Checks which links the opener accepts and how it starts the outside program. The first test runs
 * a table through the URL check alone. The second swaps in a launcher that records its arguments,
 * so Open starts nothing, and the third calls the real spawn function. The launcher is shared by
 * the whole process, so the test that replaces it must put the previous one back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/app/link_opener.h"
#include "support/light/log_capture.h"

namespace {

TEST(LinkOpener, AcceptsOnlyHttpAndHttpsLinksWithAHost) {
  struct Case {
    const char* url;
    bool web;
  };
  const std::vector<Case> cases{
      {"https://example.org/", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/Path?q=1#f", true},
      {"https://example.org/a%20b", true},
      {"https://", false},
      {"http:///etc/passwd", false},
      {"https://?x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"intent://x#Intent;end", false},
      {"httpx://example.org", false},
      {" https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\ttab", false},
      {"https://example.org/\x7f", false},
      {"--help", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::LinkOpener::IsWebLink(c.url), c.web) << c.url;
}

TEST(LinkOpener, HandsTheLinkToTheOpenerAsOneArgument) {
  testing_support::LogCapture logs;
  std::vector<std::vector<std::string>> launched;
  // SetLauncher hands back the launcher it replaces. The lambda refers to the local vector, so it
  // must not stay installed after this test.
  auto previous = eng::LinkOpener::SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  EXPECT_TRUE(eng::LinkOpener::Open("https://example.org/a;b&c|d"));
  EXPECT_FALSE(eng::LinkOpener::Open("file:///etc/passwd"));
  eng::LinkOpener::SetLauncher(std::move(previous));
  // Two calls to Open but one launch: the file link was refused before it reached the launcher.
  // This is an ASSERT because the next line indexes the first entry.
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/a;b&c|d"}));
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "link refused (only http and https links open): file:///etc/passwd"), 1);
}

TEST(LinkOpener, TheSystemLauncherStartsProgramsDirectlyAndReportsOnesThatAreMissing) {
  testing_support::LogCapture logs;
  EXPECT_TRUE(eng::LinkOpener::SpawnDetached({"true"}));
  // A shell would run this line; started directly it is just a missing program.
  EXPECT_FALSE(eng::LinkOpener::SpawnDetached({"true; false"}));
  EXPECT_FALSE(eng::LinkOpener::SpawnDetached({"nautilo-no-such-program"}));
  EXPECT_FALSE(eng::LinkOpener::SpawnDetached({}));
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "cannot start nautilo-no-such-program"), 1);
}

}  // namespace
