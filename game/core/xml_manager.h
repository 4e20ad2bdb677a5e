#pragma once
// XmlManager: reads an XML text resource ("Xml/<fileName>", see
// docs/engine/data.md for the format) into records of a type that
// implements IXmlReadableData: a list in document order, or a dictionary by
// each element's "key" attribute.
//
// Not a cache: each call builds new records (the parsed text itself stays
// in the engine's resource cache). Comments and text between records are
// skipped. Errors are thrown for the caller's failure boundary:
//   a missing resource or malformed XML   eng::ResourceError (the path)
//   a record without "key", a duplicate   eng::ResourceError (source, key, lines)
//   an attribute a record needs is absent eng::MissingKeyError (from Initialize)
// Main thread only (it goes through eng::Resources).
#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/data/xml_dictionary.h"
#include "eng/data/xml_table.h"
#include "game/core/ixml_readable_data.h"

namespace nautilo {

template <class T>
concept XmlReadable = std::derived_from<T, IXmlReadableData> && std::default_initializable<T>;

// The dictionary form: key -> record (sorted by key).
template <class T> using XmlDic = std::map<std::string, T, std::less<>>;

class XmlManager {
public:
  XmlManager() = delete;

  // The parsed resource "Xml/<fileName>".
  static std::shared_ptr<const eng::XmlTable> LoadTable(const std::string& fileName);

  // One record per child element of "data", in document order.
  template <XmlReadable T> static void ReadXmlToList(const std::string& fileName, std::vector<T>& list) {
    ReadTableToList(*LoadTable(fileName), list);
  }
  // As ReadXmlToList, on a table already parsed (text that is not a resource).
  template <XmlReadable T> static void ReadTableToList(const eng::XmlTable& table, std::vector<T>& list) {
    std::vector<T> records;
    records.reserve(table.records.size());
    for (const eng::XmlRecord& element : table.records) {
      T record{};
      record.Initialize(element);
      records.push_back(std::move(record));
    }
    list = std::move(records);
  }

  // Each record under its element's "key" attribute; keys must be unique.
  template <XmlReadable T> static void ReadXmlToDic(const std::string& fileName, XmlDic<T>& dictionary) {
    // FromTable checks that every record has a key and that none repeats.
    const eng::XmlDictionary checked = eng::XmlDictionary::FromTable(*LoadTable(fileName));
    XmlDic<T> records;
    for (const eng::XmlRecord& element : checked) {
      T record{};
      record.Initialize(element);
      records.emplace(element.Get("key"), std::move(record));
    }
    dictionary = std::move(records);
  }
};

}  // namespace nautilo
