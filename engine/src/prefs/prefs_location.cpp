/*
 * Chooses the directory for user data and the preferences file in it. An explicit directory wins
 * and is used as it is, without the app name; then come XDG_DATA_HOME, the home directory and last
 * a relative folder. Paths are only computed here, no directory is created.
 */
#include "eng/prefs/prefs_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace eng {
namespace {

std::filesystem::path AbsoluteFromEnv(const EnvLookup& env, const char* name) {
  const char* value = env ? env(name) : std::getenv(name);
  // Unset, empty and relative values all count as absent, so the caller moves on to its next
  // choice.
  if (!value || !*value) return {};
  std::filesystem::path p(value);
  return p.is_absolute() ? p : std::filesystem::path{};
}

std::filesystem::path HomeFromPasswordDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when there is no fixed limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
  // pw_dir points into the local buffer, so it must be copied before returning.
  std::filesystem::path p(found->pw_dir);
  return p.is_absolute() ? p : std::filesystem::path{};
}

}  // namespace

std::filesystem::path UserDataDirectory(const std::filesystem::path& dataDirFlag, std::string_view app,
                                        const EnvLookup& env) {
  if (!dataDirFlag.empty()) return dataDirFlag;
  const std::filesystem::path name{std::string(app)};
  if (auto xdg = AbsoluteFromEnv(env, "XDG_DATA_HOME"); !xdg.empty()) return xdg / name;
  auto home = AbsoluteFromEnv(env, "HOME");
  if (home.empty()) home = HomeFromPasswordDatabase();
  // With HOME=/home/u and app "demo" this gives /home/u/.local/share/demo.
  if (!home.empty()) return home / ".local" / "share" / name;
  return std::filesystem::path(std::string(app) + "-data");
}

std::filesystem::path PrefsFilePath(const std::filesystem::path& dataDirFlag, std::string_view app,
                                    const EnvLookup& env) {
  return UserDataDirectory(dataDirFlag, app, env) / "prefs.db";
}

}  // namespace eng
