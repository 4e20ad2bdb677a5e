/*
 * Builds typed reads on top of Get and holds the one process-wide store, which Current fills on
 * demand and Install replaces.
 */
#include "eng/prefs/prefs.h"

#include <utility>

#include "eng/core/log.h"
#include "eng/prefs/memory_preferences.h"

namespace eng {
namespace {

std::unique_ptr<Preferences>& Slot() {
  static std::unique_ptr<Preferences> store;
  return store;
}

}  // namespace

int Preferences::GetInt(std::string_view key, int fallback) const {
  auto v = Get(key);
  if (v)
    if (const int* i = std::get_if<int>(&*v)) return *i;
  return fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  auto v = Get(key);
  // Types are not converted: a value stored as int 3 gives the fallback here.
  if (v)
    if (const float* f = std::get_if<float>(&*v)) return *f;
  return fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  auto v = Get(key);
  if (v)
    if (std::string* s = std::get_if<std::string>(&*v)) return std::move(*s);
  return std::string(fallback);
}

Preferences& Preferences::Current() {
  auto& store = Slot();
  if (!store) {
    Log::Warning("preferences: no store installed; using a memory store, nothing will persist");
    store = std::make_unique<MemoryPreferences>();
  }
  return *store;
}

// Hands the previous store to the caller, or null if there was none. After installing null, the
// next Current creates a memory store.
std::unique_ptr<Preferences> Preferences::Install(std::unique_ptr<Preferences> store) {
  return std::exchange(Slot(), std::move(store));
}

}  // namespace eng
