#pragma once
// Sorting layers: named bands of draw order, lowest rank drawn first. The
// engine knows only "Default" (rank 0, id 0); the app registers its own
// table at start-up, before it builds anything that sorts, and tests
// register the game's through the same call. Ids equal ranks.
// Unknown names and ids log a warning and map to "Default".
// Register on the main thread while nothing draws; reads are then safe from
// any thread.
#include <span>
#include <string>
#include <string_view>

namespace eng {

class SortingLayer {
public:
  // Replaces the table with `names` in rank order. The first must be
  // "Default"; names must be non-empty and distinct. Otherwise throws
  // std::invalid_argument and keeps the table it had. Renderers keep their
  // ids, so register before setting any.
  static void Register(std::span<const std::string_view> names);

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
