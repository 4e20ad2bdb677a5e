#pragma once
// Preferences kept in memory only: for tests, and as the stand-in store when
// the app has installed none. Nothing survives the process. Main thread only.
#include <functional>
#include <map>
#include <string>

#include "eng/prefs/prefs.h"

namespace eng {

class MemoryPreferences final : public Preferences {
public:
  using Entries = std::map<std::string, PrefValue, std::less<>>;

  std::optional<PrefValue> Get(std::string_view key) const override;
  bool Set(std::string_view key, PrefValue value) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

  // Every key with its value, in key order.
  const Entries& entries() const { return entries_; }

private:
  Entries entries_;
};

}  // namespace eng
