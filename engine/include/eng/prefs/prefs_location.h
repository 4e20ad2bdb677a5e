#pragma once
// Where the app keeps its own data on desktop, and the preference file in it.
// Pure path arithmetic over the environment: creates nothing (the store
// creates its folder when it opens). Any thread.
#include <filesystem>
#include <functional>
#include <string_view>

namespace eng {

// Reads one environment variable; null when unset. Tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;

// `dataDirFlag` when not empty (the app's --data-dir); otherwise
// $XDG_DATA_HOME/<app> when that is an absolute path (relative values are
// ignored, as the XDG rules say); otherwise $HOME/.local/share/<app>, with the
// home folder taken from the password database when $HOME is unset or
// relative; as a last resort "<app>-data" in the working folder.
// `app` is the folder name the app chooses for itself.
std::filesystem::path UserDataDirectory(const std::filesystem::path& dataDirFlag, std::string_view app,
                                        const EnvLookup& env = {});

// UserDataDirectory(dataDirFlag, app) / "prefs.db".
std::filesystem::path PrefsFilePath(const std::filesystem::path& dataDirFlag, std::string_view app,
                                    const EnvLookup& env = {});

}  // namespace eng
