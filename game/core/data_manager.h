#pragma once
// DataManager: the word table, read from the XML text resource "words" on
// first use and kept, unchanged, for the rest of the run.
//
// Not a language switch (GameManager holds the current language); not a
// fallback: a key the table lacks is an error, because every key that code,
// popup configurations and scenes use must be in the table.
// A failed load is not remembered: the next use tries again (and fails the
// same way while the resource stays broken). Main thread only.
#include <string>
#include <string_view>

#include "game/core/game_types.h"
#include "game/core/word_data.h"
#include "game/core/xml_manager.h"

namespace nautilo {

class DataManager {
public:
  DataManager() = delete;

  // Name of the word table's resource (under "Xml/").
  static constexpr const char* kWordsResource = "words";

  // The whole table; loads it on first use (ResourceError / MissingKeyError
  // from the load, see XmlManager).
  static const XmlDic<WordData>& wordConfigs();

  // The text of `key` in `language`, with every backslash + "n" turned into a
  // line break. Korean and English only: any other value gives "" without
  // looking the key up. Throws eng::MissingKeyError naming the key when the
  // table lacks it.
  static std::string GetWord(std::string_view key, ELanguage language);

  // Forgets the loaded table so the next use reads the resource again (tests;
  // a changed asset root).
  static void Reset();
};

}  // namespace nautilo
