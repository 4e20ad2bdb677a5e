#pragma once
// WordData: one entry of the word table: a key and its Korean and English
// texts, as written in the resource (the two characters backslash and "n"
// are kept here; DataManager::GetWord turns them into line breaks).
// A plain value.
#include <string>

#include "game/core/ixml_readable_data.h"

namespace nautilo {

class WordData : public IXmlReadableData {
public:
  std::string key;  // attribute "key"
  std::string kor;  // attribute "korWord"
  std::string eng;  // attribute "engWord"

  // All three attributes are required (MissingKeyError naming the one absent).
  void Initialize(const eng::XmlRecord& attributes) override;
};

}  // namespace nautilo
