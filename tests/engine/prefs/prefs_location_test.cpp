/*
 * Checks how the preferences path is chosen: an explicit folder comes first, then XDG_DATA_HOME,
 * then HOME. The environment is passed in as a lookup function, so the cases do not depend on the
 * variables of the machine running them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "eng/prefs/prefs_location.h"

namespace {

// The returned function owns the map, so the pointers it gives out last as long as it does. An
// unset name gives null and a set but empty one gives "", as with getenv.
eng::EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(PrefsLocation, FlagThenXdgThenHome) {
  struct Case {
    const char* flag;
    std::map<std::string, std::string> env;
    const char* expect;
  };
  // A flag is used as the folder itself, while the environment choices get the application name
  // added. An empty XDG_DATA_HOME counts as unset.
  const Case cases[] = {
      {"/data/custom", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/kid"}}, "/data/custom/prefs.db"},
      {"relative/dir", {{"HOME", "/home/kid"}}, "relative/dir/prefs.db"},
      {"", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/kid"}}, "/xdg/nautilo/prefs.db"},
      {"", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/kid"}}, "/home/kid/.local/share/nautilo/prefs.db"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"", {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/kid"}}, "/home/kid/.local/share/nautilo/prefs.db"},
      {"", {{"HOME", "/home/kid"}}, "/home/kid/.local/share/nautilo/prefs.db"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::PrefsFilePath(c.flag, "nautilo", Env(c.env)), std::filesystem::path(c.expect)) << c.expect;
  }
}

TEST(PrefsLocation, WithoutAnyEnvironmentTheResultIsStillAUsablePath) {
  std::filesystem::path dir = eng::UserDataDirectory({}, "nautilo", Env({}));
  EXPECT_FALSE(dir.empty());
  // Either outcome is accepted: an absolute folder ends in the plain application name, a relative
  // one in the name with "-data".
  EXPECT_EQ(dir.filename(),
            dir.is_absolute() ? std::filesystem::path("nautilo") : std::filesystem::path("nautilo-data"));
  EXPECT_EQ(eng::UserDataDirectory({}, "other", Env({{"XDG_DATA_HOME", "/x"}})), "/x/other");
}

}  // namespace
