#pragma once
// Sorting layers: named bands of draw order, lowest rank drawn first.
// The table is fixed for the game; "Default" is rank 0 and id 0.
// Unknown names and ids log a warning and map to "Default".
// Stateless apart from the constant table; any thread.
#include <span>
#include <string>
#include <string_view>

namespace eng {

class SortingLayer {
public:
  // Layer names in rank order.
  static std::span<const std::string_view> names();
  static int layerCount();

  // Rank of a layer (its position in the order); unknown → 0 with a warning.
  static int GetLayerValueFromName(std::string_view name);
  static int GetLayerValueFromID(int id);
  static int NameToID(std::string_view name);
  // "Default" for an unknown id (with a warning).
  static std::string IDToName(int id);
  static bool IsValid(int id);
  // Whether the name is in the table, without logging.
  static bool Exists(std::string_view name);
};

}  // namespace eng
