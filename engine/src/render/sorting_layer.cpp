/*
 * Holds the process-wide table of sorting layers, where a layer's id is its position in the table
 * and also its rank. Register replaces the whole table; the other functions look names and ids up
 * in it. Unknown names and ids are logged and fall back to "Default", which Register keeps at 0.
 */
#include "eng/render/sorting_layer.h"

#include <stdexcept>
#include <vector>

#include "eng/core/log.h"

namespace eng {

namespace {

// The names are owned here; `views` points into them for names(). Moving a
// table keeps the strings where the views point; copying would not.
struct Table {
  Table() = default;
  Table(const Table&) = delete;
  Table& operator=(Table&&) = default;
  std::vector<std::string> owned{"Default"};
  // Must be declared after owned, because members are initialised in declaration order and the
  // views read from it.
  std::vector<std::string_view> views{owned.begin(), owned.end()};
};

Table& Current() {
  static Table table;
  return table;
}

// Exact, case-sensitive match; -1 when the name is not listed.
int Find(std::string_view name) {
  const auto& views = Current().views;
  for (size_t i = 0; i < views.size(); ++i)
    if (views[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

void SortingLayer::Register(std::span<const std::string_view> names) {
  // The fallbacks return 0 for "Default", so it has to come first.
  if (names.empty() || names.front() != "Default")
    throw std::invalid_argument("sorting layers: the table must start with \"Default\" (rank 0)");
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) throw std::invalid_argument("sorting layers: layer " + std::to_string(i) + " has no name");
    for (size_t j = 0; j < i; ++j)
      if (names[j] == names[i])
        throw std::invalid_argument("sorting layers: \"" + std::string(names[i]) + "\" is listed twice");
  }
  // Built only after all checks have passed, so a rejected list leaves the current table as it
  // was.
  Table fresh;
  fresh.owned.assign(names.begin(), names.end());
  fresh.views.assign(fresh.owned.begin(), fresh.owned.end());
  // Ends the life of the old strings: spans and views taken from names() earlier must not be used
  // after this.
  Current() = std::move(fresh);
}

std::span<const std::string_view> SortingLayer::names() { return Current().views; }
int SortingLayer::layerCount() { return static_cast<int>(Current().views.size()); }
bool SortingLayer::Exists(std::string_view name) { return Find(name) >= 0; }
bool SortingLayer::IsValid(int id) { return id >= 0 && id < layerCount(); }

int SortingLayer::NameToID(std::string_view name) {
  int i = Find(name);
  if (i < 0) {
    Log::Warning("unknown sorting layer \"" + std::string(name) + "\"; using \"Default\"");
    return 0;
  }
  return i;
}

std::string SortingLayer::IDToName(int id) {
  if (!IsValid(id)) {
    Log::Warning("unknown sorting layer id " + std::to_string(id) + "; using \"Default\"");
    return "Default";
  }
  return std::string(Current().views[static_cast<size_t>(id)]);
}

int SortingLayer::GetLayerValueFromName(std::string_view name) { return NameToID(name); }

// Returns a valid id unchanged, as id and rank are the same number; with three layers, 2 stays 2
// and 3 gives 0.
int SortingLayer::GetLayerValueFromID(int id) {
  if (!IsValid(id)) {
    Log::Warning("unknown sorting layer id " + std::to_string(id) + "; using \"Default\"");
    return 0;
  }
  return id;
}

}  // namespace eng
