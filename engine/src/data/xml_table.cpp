/*
 * Turns XML with a <data> top element into a flat list of records, one for each element directly
 * below it. A record keeps its element name, attributes, source and line; text and elements nested
 * inside it are not read. Parse checks the outer structure before it builds any record and throws
 * ResourceError if it is wrong. Load reads the file and hands its text to Parse.
 */
#include "eng/data/xml_table.h"

#include <pugixml.hpp>

#include "data/file_text.h"
#include "eng/core/error.h"

namespace eng {
namespace {

constexpr const char* kTopElement = "data";

// A negative offset means that pugixml knows no position, and gives an empty string.
std::string At(std::string_view text, std::ptrdiff_t offset) {
  if (offset < 0) return {};
  auto place = data_detail::PlaceOf(text, static_cast<std::size_t>(offset));
  return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

}  // namespace

// Searches in document order, so the first of two equal names wins. The pointer leads into this
// record and lasts no longer than its attributes do.
const std::string* XmlRecord::Find(std::string_view name) const {
  for (const auto& a : attributes)
    if (a.name == name) return &a.value;
  return nullptr;
}

const std::string& XmlRecord::Get(std::string_view name) const {
  if (const std::string* v = Find(name)) return *v;
  throw MissingKeyError("attribute of <" + element + "> at " + source + " line " + std::to_string(line),
                        std::string(name));
}

std::string XmlRecord::GetOr(std::string_view name, std::string_view fallback) const {
  const std::string* v = Find(name);
  return v ? *v : std::string(fallback);
}

XmlTable XmlTable::Parse(std::string_view text, std::string_view source) {
  const std::string name(source);
  pugi::xml_document doc;
  // parse_default drops comments and keeps no declarations or processing
  // instructions; entities such as &amp; are expanded. No DTD is ever loaded.
  pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
  if (!result) {
    // Input without any element, such as an empty file, has its own status and no useful position
    // to report.
    if (result.status == pugi::status_no_document_element) throw ResourceError(name, "malformed XML: no top element");
    throw ResourceError(name, std::string("malformed XML at ") + At(text, result.offset) + ": " + result.description());
  }

  pugi::xml_node top;
  for (pugi::xml_node n : doc.children()) {
    if (n.type() != pugi::node_element) continue;
    // pugixml accepts several top-level elements; XML does not.
    if (top)
      throw ResourceError(
          name, "malformed XML: a second top element <" + std::string(n.name()) + "> at " + At(text, n.offset_debug()));
    top = n;
  }
  if (!top) throw ResourceError(name, "malformed XML: no top element");
  // Comparing through string_view compares the characters; two plain char pointers would compare
  // addresses.
  if (std::string_view(top.name()) != kTopElement)
    throw ResourceError(name, "the top element is <" + std::string(top.name()) + ">, expected <" + kTopElement + ">");

  XmlTable table;
  table.source = name;
  // Children come in document order, so their offsets rise and the counter passes over the text
  // once in total.
  data_detail::LineCounter lines(text);
  for (pugi::xml_node n : top.children()) {
    // Text, CDATA and the like between records carry nothing for us.
    if (n.type() != pugi::node_element) continue;
    XmlRecord record;
    record.element = n.name();
    record.source = name;
    std::ptrdiff_t offset = n.offset_debug();
    record.line = offset < 0 ? 0 : lines.LineAt(static_cast<std::size_t>(offset));
    for (pugi::xml_attribute a : n.attributes()) record.attributes.push_back({a.name(), a.value()});
    table.records.push_back(std::move(record));
  }
  return table;
}

XmlTable XmlTable::Load(const std::filesystem::path& path) {
  std::string text, error;
  if (!data_detail::ReadFileText(path, text, error)) throw ResourceError(path.string(), error);
  return Parse(text, path.string());
}

}  // namespace eng
