#pragma once
// ReferenceRegistry: the content checker's rules, read from a small text
// file (tools/content_check/references.txt, documented in
// docs/content/checker.md): which calls and member settings take a name and
// of what kind, which of them register templates, scenes and audio keys,
// which XML attributes name things, where the tables are, and which source
// folders are scanned. The checker knows the C++ lexical rules; everything
// about this game's API lives in the file, so a new wrapper that takes a
// resource path is one line there.
//
// Plain values, built once by Parse; any thread.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "reference_kind.h"

namespace nautilo::content_check {

// A registry line that cannot be read: "<source>:<line>: <what>".
class RegistryError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A function name as written in the registry: "Templates::Register" matches
// a call whose written qualification ends in Templates:: ("eng::Templates::
// Register(...)"); a bare name matches every call of that name, qualified,
// member or free.
struct FunctionName {
  std::string name;
  std::vector<std::string> qualifiers;
};

struct CallRule {
  FunctionName function;
  int argument = 0;  // 0-based
  ReferenceKind kind = ReferenceKind::Resource;
  // LoadAll-like: the name is a folder that must hold at least one item.
  bool folder = false;
  // Typed (Load<T>): the kind comes from the first template argument, through
  // the `type` lines; `kind` is the fallback for a type not listed.
  bool typed = false;
  // The call registers the name (template, scene) instead of using it.
  bool defines = false;
  // "{}" is replaced by the argument: "Xml/{}", "UI/Buttons/pill_{}".
  std::string pattern = "{}";
  // Top source folders the rule applies in; empty = all scanned ones.
  std::vector<std::string> folders;
  int line = 0;
};

// `x.member = "..."` / `x->member = "..."` (and designated initialisers).
struct FieldRule {
  std::string member;
  ReferenceKind kind = ReferenceKind::Resource;
  bool defines = false;
  std::vector<std::string> folders;
  int line = 0;
};

// Every string literal that a function of this name returns is a reference.
struct ReturnRule {
  FunctionName function;
  ReferenceKind kind = ReferenceKind::Resource;
  int line = 0;
};

// Attribute `attribute` of each record of assets/xml/<table>.xml names a `kind`.
struct XmlRule {
  std::string table;
  std::string attribute;
  ReferenceKind kind = ReferenceKind::Resource;
  int line = 0;
};

// Where the records of a keyed kind live: assets/xml/<file>.xml, keyed by
// the attribute "key"; each attribute in `required` must be non-empty.
struct TableRule {
  ReferenceKind kind = ReferenceKind::Word;
  std::string file;
  std::vector<std::string> required;
  int line = 0;
};

// A named string constant the scanner cannot read from the code.
struct ConstantRule {
  std::string name;  // may be qualified: "Sign::TEMPLATE_PATH"
  std::string value;
  int line = 0;
};

struct ReferenceRegistry {
  std::vector<std::string> scan;         // top source folders: game content app
  std::vector<std::string> rootFolders;  // top folders of the bake: a literal under one is a path
  std::vector<CallRule> calls;
  std::vector<FieldRule> fields;
  std::vector<ReturnRule> returns;
  std::vector<XmlRule> xml;
  std::vector<TableRule> tables;
  std::vector<ConstantRule> constants;
  std::map<std::string, ReferenceKind, std::less<>> types;  // last name of T in Load<T> -> kind
  std::string narrationPrefix;                              // audio keys with it are narration lines
  std::string source;                                       // for messages

  // Throws RegistryError naming the line for anything it does not understand.
  static ReferenceRegistry Parse(std::string_view text, std::string source);
  // Throws RegistryError when the file cannot be read.
  static ReferenceRegistry Load(const std::filesystem::path& path);

  const TableRule* TableOf(ReferenceKind kind) const;
};

// "A::B::f" -> {f, {A, B}}.
FunctionName ParseFunctionName(std::string_view text);

}  // namespace nautilo::content_check
