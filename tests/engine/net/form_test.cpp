#include <gtest/gtest.h>

#include <curl/curl.h>

#include <string>

#include "eng/net/form.h"

using eng::net::EncodeForm;
using eng::net::Form;
using eng::net::UrlEncode;

namespace {

// Our encoder must agree with libcurl's escaping byte for byte, for every byte.
TEST(UrlEncode, MatchesCurlEscapeForEveryByteValue) {
  CURL* curl = curl_easy_init();
  ASSERT_NE(curl, nullptr);
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    char* theirs = curl_easy_escape(curl, one.data(), 1);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(UrlEncode(one), theirs) << "byte " << b;
    curl_free(theirs);
  }
  curl_easy_cleanup(curl);
}

TEST(EncodeForm, KeepsFieldOrderAndEscapesNamesAndValues) {
  struct Case {
    Form form;
    std::string expected;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"os", "android"}}, "os=android"},
      // Order as given, not sorted; duplicates kept.
      {{{"z", "1"}, {"a", "2"}, {"z", "3"}}, "z=1&a=2&z=3"},
      {{{"text", "a b&c=d"}, {"plus", "1+1"}, {"empty", ""}}, "text=a%20b%26c%3Dd&plus=1%2B1&empty="},
      // Korean UTF-8, byte by byte, in names too.
      {{{"language", "한국어"}, {"이름", "x"}}, "language=%ED%95%9C%EA%B5%AD%EC%96%B4&%EC%9D%B4%EB%A6%84=x"},
      {{{"safe", "AZaz09-._~"}, {"slash", "/?#%"}}, "safe=AZaz09-._~&slash=%2F%3F%23%25"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeForm(c.form), c.expected);
}

}  // namespace
