/*
 * Gives access to the records of an XML table by their "key" attribute. Parse and Load read the
 * table and pass it to FromTable, which takes over the records and maps each key to a position. A
 * missing or repeated key throws there, so lookups never have to choose between two records.
 */
#include "eng/data/xml_dictionary.h"

#include <utility>

#include "eng/core/error.h"

namespace eng {

XmlDictionary XmlDictionary::FromTable(XmlTable table) {
  XmlDictionary dict;
  dict.source_ = std::move(table.source);
  dict.records_ = std::move(table.records);
  dict.index_.reserve(dict.records_.size());
  // The index holds positions because they stay right when the dictionary is copied, where
  // pointers would still lead to the old records.
  for (std::size_t i = 0; i < dict.records_.size(); ++i) {
    const XmlRecord& r = dict.records_[i];
    const std::string* key = r.Find("key");
    if (!key)
      throw ResourceError(dict.source_,
                          "record <" + r.element + "> on line " + std::to_string(r.line) + " has no \"key\" attribute");
    // When the key exists, emplace keeps the old entry, so it->second still finds the first record
    // for the message.
    auto [it, added] = dict.index_.emplace(*key, i);
    if (!added)
      throw ResourceError(dict.source_, "duplicate key \"" + *key + "\" on line " + std::to_string(r.line) +
                                            " (first on line " + std::to_string(dict.records_[it->second].line) + ")");
  }
  return dict;
}

XmlDictionary XmlDictionary::Parse(std::string_view text, std::string_view source) {
  return FromTable(XmlTable::Parse(text, source));
}

XmlDictionary XmlDictionary::Load(const std::filesystem::path& path) { return FromTable(XmlTable::Load(path)); }

const XmlRecord* XmlDictionary::Find(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &records_[it->second];
}

const XmlRecord& XmlDictionary::Get(std::string_view key) const {
  if (const XmlRecord* r = Find(key)) return *r;
  throw MissingKeyError("key in " + source_, std::string(key));
}

}  // namespace eng
