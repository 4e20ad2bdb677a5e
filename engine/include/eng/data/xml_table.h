#pragma once
// XML text resources as plain records. A document's top element is "data";
// each child element of it is one record and its attributes are the record's
// fields (all strings). Element names and element text are not read;
// comments and text between records are skipped.
// Not a general XML API: no nesting, no namespaces, no writing. Loaders turn
// the records into their own structs.
// Values, no shared state: any thread, as long as one object is not written
// from two threads at once.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct XmlAttribute {
  std::string name;
  std::string value;
};

// One child element of "data".
struct XmlRecord {
  std::string element;                   // the element's own name; readers ignore it
  std::string source;                    // the document's name, for messages
  int line = 0;                          // 1-based line of the element in the source
  std::vector<XmlAttribute> attributes;  // in document order

  // The attribute's value, or nullptr when the element has none of that name.
  const std::string* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // The attribute's value; throws MissingKeyError naming the attribute, the
  // source and the line when it is absent.
  const std::string& Get(std::string_view name) const;
  std::string GetOr(std::string_view name, std::string_view fallback) const;
};

// Every record of one document, in document order.
struct XmlTable {
  std::string source;
  std::vector<XmlRecord> records;

  // `source` names the text in messages (usually its file path). Throws
  // ResourceError naming the source for malformed XML or a top element that
  // is not "data".
  static XmlTable Parse(std::string_view text, std::string_view source);
  // As Parse; a file that is missing or unreadable is a ResourceError naming the path.
  static XmlTable Load(const std::filesystem::path& path);
};

}  // namespace eng
