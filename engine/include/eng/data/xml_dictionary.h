#pragma once
// The dictionary form of an XML text resource: every record carries the
// attribute "key", keys are unique, and records stay in document order.
// Built once from an XmlTable and read-only afterwards; lookups are safe from
// any thread once built.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eng/data/xml_table.h"

namespace eng {

class XmlDictionary {
public:
  XmlDictionary() = default;

  // Throws ResourceError naming the source when a record has no "key"
  // attribute or when a key appears twice (naming the key and both lines).
  static XmlDictionary FromTable(XmlTable table);
  static XmlDictionary Parse(std::string_view text, std::string_view source);
  static XmlDictionary Load(const std::filesystem::path& path);

  // The record of `key`, or nullptr.
  const XmlRecord* Find(std::string_view key) const;
  // The record of `key`; throws MissingKeyError naming the source otherwise.
  const XmlRecord& Get(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const std::string& source() const { return source_; }
  // Records in document order.
  const std::vector<XmlRecord>& records() const { return records_; }
  std::vector<XmlRecord>::const_iterator begin() const { return records_.begin(); }
  std::vector<XmlRecord>::const_iterator end() const { return records_.end(); }

private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::string source_;
  std::vector<XmlRecord> records_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace eng
