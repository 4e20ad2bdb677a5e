/*
 * Looks words up in a table loaded on first use. GetWord expands the written line breaks on a copy
 * at each call, so the table keeps its raw text.
 */
#include "game/core/data_manager.h"

#include <memory>

#include "eng/core/error.h"
#include "game/core/run_long.h"

namespace nautilo {

namespace {
std::unique_ptr<XmlDic<WordData>>& Table() {
  static RunLong<std::unique_ptr<XmlDic<WordData>>> table;
  return *table;
}

std::string WithLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has no partner and is copied unchanged; the four characters
    // a\nb come out as three.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
}  // namespace

const XmlDic<WordData>& DataManager::wordConfigs() {
  auto& table = Table();
  if (!table) {
    // Filled apart and moved in after the read, so a throw leaves the table unset.
    auto loaded = std::make_unique<XmlDic<WordData>>();
    XmlManager::ReadXmlToDic(kWordsResource, *loaded);
    table = std::move(loaded);
  }
  return *table;
}

std::string DataManager::GetWord(std::string_view key, ELanguage language) {
  if (language != ELanguage::English && language != ELanguage::Korean) return {};
  const XmlDic<WordData>& words = wordConfigs();
  auto it = words.find(key);
  if (it == words.end()) throw eng::MissingKeyError("word", std::string(key));
  return WithLineBreaks(language == ELanguage::English ? it->second.eng : it->second.kor);
}

// Destroys the table, so references kept from wordConfigs end here.
void DataManager::Reset() { Table().reset(); }

}  // namespace nautilo
