/*
 * Turns the tokens of one C++ source file into the resource names it uses or registers and the
 * string constants it declares. Walker sorts the registry's rules by the last name of the function
 * or member, then walks the tokens once with a stack of open scopes, handing identifiers and
 * strings to the matching handler. The rule handlers read an expression through Classify, which
 * marks the literals it takes, and they append to one shared result. PathLiterals must go last,
 * because it reports path-like literals that no rule has taken. Matching goes by token shape
 * alone, with no knowledge of types.
 */
#include "source_scanner.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace nautilo::content_check {

namespace {

// Stands for "no such token" wherever an index is returned; test for it before using the result as
// an index.
constexpr size_t kNone = static_cast<size_t>(-1);
// Scope names of blocks that are neither a named namespace nor a class.
const std::string kBlock = "{block}";
// The braces keep both markers distinct from real scope names, since no C++ identifier can hold
// one. Constant treats the two alike: they make a constant file-local and add nothing to its
// qualified name.
const std::string kAnonymous = "{anonymous}";

bool IsPunct(const Token& t, std::string_view p) { return t.kind == TokenKind::Punct && t.text == p; }
bool IsIdent(const Token& t) { return t.kind == TokenKind::Identifier; }
bool IsOpen(const Token& t) { return IsPunct(t, "(") || IsPunct(t, "[") || IsPunct(t, "{"); }
bool IsClose(const Token& t) { return IsPunct(t, ")") || IsPunct(t, "]") || IsPunct(t, "}"); }

// Words after which a name followed by '(' is a call, not a declaration.
const std::set<std::string_view>& ExpressionKeywords() {
  // "template" belongs here for calls such as `obj.template Load<T>(...)`, where the word stands
  // right before the name.
  static const std::set<std::string_view> words{"return", "co_return", "co_await", "co_yield", "throw",   "case",
                                                "else",   "do",        "new",      "delete",   "sizeof",  "not",
                                                "and",    "or",        "typeid",   "decltype", "template"};
  return words;
}

// Words that make a declaration a constant.
bool IsConstWord(std::string_view w) { return w == "const" || w == "constexpr" || w == "constinit"; }
bool IsSpecifierWord(std::string_view w) {
  return IsConstWord(w) || w == "static" || w == "inline" || w == "extern" || w == "thread_local";
}

bool FolderApplies(const std::vector<std::string>& folders, const std::string& top) {
  return folders.empty() || std::find(folders.begin(), folders.end(), top) != folders.end();
}

// Compares from the last qualifier backwards: a rule {Templates} matches the written {eng,
// Templates} but not {Templates, Detail}. A rule without qualifiers matches any call of the name.
// The size test must come first, as std::equal reads as many written qualifiers as the rule has.
bool QualifiersMatch(const FunctionName& rule, const std::vector<std::string>& written) {
  if (rule.qualifiers.size() > written.size()) return false;
  return std::equal(rule.qualifiers.rbegin(), rule.qualifiers.rend(), written.rbegin());
}

// The limit includes the dots: a text of 80 characters becomes its first 69 and "...".
std::string Shorten(std::string text) {
  constexpr size_t kMax = 72;
  if (text.size() > kMax) text = text.substr(0, kMax - 3) + "...";
  return text;
}

class Walker {
public:
  // The maps hold pointers to rules inside the registry, and the tokens and names are kept by
  // reference, so all of them must outlive the Walker. Call and field rules for other top folders
  // are dropped here, so the handlers need not test the folder again.
  Walker(const ReferenceRegistry& registry, const LexedSource& source, const std::string& file, const std::string& top)
      : reg_(registry), t_(source.tokens), file_(file), top_(top), consumed_(source.tokens.size(), false) {
    for (const CallRule& r : reg_.calls)
      if (FolderApplies(r.folders, top_)) calls_[r.function.name].push_back(&r);
    for (const FieldRule& r : reg_.fields)
      if (FolderApplies(r.folders, top_)) fields_[r.member].push_back(&r);
    for (const ReturnRule& r : reg_.returns) returns_[r.function.name].push_back(&r);
    // A macro is seen by every file that includes its header.
    for (const MacroString& m : source.macros) out_.constants.push_back({{m.name}, m.value, {file_, m.line}, false});
  }

  // Good for one call only, since the result is moved out at the end.
  ScanResult Run() {
    for (size_t i = 0; i < t_.size(); ++i) {
      const Token& tok = t_[i];
      if (IsPunct(tok, "{")) {
        scopes_.push_back(ScopeNameAt(i));
      } else if (IsPunct(tok, "}")) {
        // A stray '}' is ignored, so unbalanced braces, for example from two preprocessor
        // branches, do not pop an empty stack.
        if (!scopes_.empty()) scopes_.pop_back();
      } else if (IsIdent(tok)) {
        // The lookup also guards Field, which indexes the map with [] and would add an empty entry
        // for an unknown name. One identifier can be both a field and a call name, so both tests
        // run.
        if (fields_.count(tok.text)) Field(i);
        if (calls_.count(tok.text) || returns_.count(tok.text)) CallOrDefinition(i);
      } else if (tok.kind == TokenKind::String && (i == 0 || t_[i - 1].kind != TokenKind::String)) {
        // Only the first literal of an adjacent run gets here, because Constant joins the rest
        // itself.
        Constant(i);
      }
    }
    PathLiterals();
    return std::move(out_);
  }

private:
  // --- structure ---------------------------------------------------------

  // Index of the bracket closing the one at `open` (any of ( [ {), or kNone.
  size_t MatchClose(size_t open) const {
    // One depth counter serves all three bracket sorts, so `(a[0], {1})` closes at the final ')'.
    // `open` must be an opening bracket, or the count starts wrong.
    int depth = 0;
    for (size_t k = open; k < t_.size(); ++k) {
      if (IsOpen(t_[k])) ++depth;
      else if (IsClose(t_[k]) && --depth == 0) return k;
    }
    return kNone;
  }

  // Top-level comma-separated ranges inside the brackets at open..close.
  std::vector<std::pair<size_t, size_t>> SplitArguments(size_t open, size_t close) const {
    std::vector<std::pair<size_t, size_t>> args;
    int depth = 0;
    size_t start = open + 1;
    for (size_t k = open + 1; k < close; ++k) {
      if (IsOpen(t_[k])) ++depth;
      else if (IsClose(t_[k])) --depth;
      else if (depth == 0 && IsPunct(t_[k], ",")) {
        args.emplace_back(start, k);
        start = k + 1;
      }
    }
    // `()` gives no arguments at all, while `(a,)` gives a second, empty range. For `(x, g(1, 2),
    // "a")` the inner comma is at depth 1, so there are three ranges.
    if (start < close || !args.empty()) args.emplace_back(start, close);
    return args;
  }

  // After a name, `<...>` at `lt`: the index after the closing '>' (kNone when
  // this is no template argument list), and the last name of the first
  // argument ("eng::Sprite" -> "Sprite").
  size_t SkipTemplateArguments(size_t lt, std::string& firstType) const {
    // A '<' may also be a comparison. A ';', a brace, or a ')' that was not opened inside the list
    // shows that it is one, and the scan gives up.
    int angle = 0, paren = 0;
    bool firstDone = false;
    for (size_t k = lt; k < t_.size(); ++k) {
      const Token& tok = t_[k];
      if (IsPunct(tok, "<")) {
        ++angle;
      } else if (IsPunct(tok, ">")) {
        if (--angle == 0) return k + 1;
      } else if (IsPunct(tok, "(")) {
        ++paren;
      } else if (IsPunct(tok, ")")) {
        if (paren-- == 0) return kNone;
      } else if (IsPunct(tok, ";") || IsPunct(tok, "{") || IsPunct(tok, "}")) {
        return kNone;
      } else if (IsPunct(tok, ",") && angle == 1 && paren == 0) {
        firstDone = true;
      } else if (IsIdent(tok) && angle == 1 && paren == 0 && !firstDone && !IsConstWord(tok.text)) {
        // Each name at the outer level overwrites the last: `const eng::Sprite, 4` first gives
        // "eng", then "Sprite", and the comma stops further changes.
        firstType = tok.text;
      }
    }
    return kNone;
  }

  // The qualification written before the name at `i` ("eng::Resources::" for
  // Load), and where the qualified name starts.
  std::vector<std::string> QualifiersBefore(size_t i, size_t& start) const {
    std::vector<std::string> quals;
    start = i;
    // Walks backwards one `name::` at a time and inserts each at the front, so the list keeps the
    // order of the source. For `eng::Resources::Load` it ends as {eng, Resources}, with `start` at
    // `eng`.
    while (start >= 2 && IsPunct(t_[start - 1], "::")) {
      size_t q = start - 2;
      if (IsPunct(t_[q], ">")) {  // Singleton<X>::Instance
        int depth = 0;
        size_t k = q;
        while (true) {
          if (IsPunct(t_[k], ">")) ++depth;
          else if (IsPunct(t_[k], "<") && --depth == 0) break;
          // Stops before the unsigned index would wrap below zero when no matching '<' is found.
          if (k == 0) return quals;
          --k;
        }
        if (k == 0) return quals;
        q = k - 1;
      }
      if (!IsIdent(t_[q])) break;
      quals.insert(quals.begin(), t_[q].text);
      start = q;
    }
    // Steps over a leading global "::", so that IsDeclaration looks at the token before the whole
    // name.
    if (start >= 1 && IsPunct(t_[start - 1], "::")) --start;
    return quals;
  }

  // Whether the name starting at `start` is being declared or defined (a
  // type or a declarator comes before it) rather than called.
  bool IsDeclaration(size_t start) const {
    // `Sprite Load(` is a declaration and `return Load(` a call. After '*' or '&' the token before
    // that decides: a type name as in `Sprite* Load(` means a declaration, while `= *Load(` is a
    // dereferenced call.
    if (start == 0) return false;
    const Token& p = t_[start - 1];
    if (IsIdent(p)) return !ExpressionKeywords().count(p.text);
    if (IsPunct(p, ">") || IsPunct(p, "~")) return true;
    if (IsPunct(p, "*") || IsPunct(p, "&") || IsPunct(p, "&&")) {
      if (start < 2) return false;
      const Token& pp = t_[start - 2];
      return (IsIdent(pp) && !ExpressionKeywords().count(pp.text)) || IsPunct(pp, ">") || IsPunct(pp, "*") ||
             IsPunct(pp, "&");
    }
    return false;
  }

  // Name of the namespace or class opened by the '{' at `open`; kBlock for
  // any other block, kAnonymous for `namespace {`.
  std::string ScopeNameAt(size_t open) const {
    // Goes back to the end of the previous statement or block, then reads forward for the first
    // word that opens a scope. `namespace a::b {` gives the single string "a::b", which Constant
    // splits later; `class Foo final : public Bar {` gives "Foo".
    size_t k = open;
    while (k > 0) {
      const Token& tok = t_[k - 1];
      if (IsPunct(tok, ";") || IsPunct(tok, "{") || IsPunct(tok, "}")) break;
      --k;
    }
    for (size_t j = k; j + 1 < open; ++j) {
      const Token& tok = t_[j];
      if (!IsIdent(tok)) continue;
      if (tok.text == "namespace") {
        std::string name;
        for (size_t n = j + 1; n < open; ++n) {
          if (IsIdent(t_[n])) name += t_[n].text;
          else if (IsPunct(t_[n], "::")) name += "::";
          else break;
        }
        return name.empty() ? kAnonymous : name;
      }
      if (tok.text == "class" || tok.text == "struct" || tok.text == "union") {
        // `template <class T>` names no scope.
        if (j > 0 && (IsPunct(t_[j - 1], "<") || IsPunct(t_[j - 1], ","))) continue;
        if (!IsIdent(t_[j + 1])) return kBlock;
        for (size_t n = j + 2; n < open; ++n)
          if (IsPunct(t_[n], "(")) return kBlock;  // a function returning a struct
        return t_[j + 1].text;
      }
    }
    return kBlock;
  }

  // --- names -------------------------------------------------------------

  NameExpr Classify(size_t begin, size_t end, bool consume) {
    // The expression's text is kept for every form, so a name that is neither a literal nor a
    // constant can still be shown. An empty range keeps the initial form.
    NameExpr e;
    std::string written;
    for (size_t k = begin; k < end; ++k) {
      if (!written.empty()) written += ' ';
      written += t_[k].kind == TokenKind::String ? "\"" + t_[k].text + "\"" : t_[k].text;
    }
    e.text = Shorten(written);
    if (begin >= end) return e;
    // std::string("...") and std::string_view{"..."} read as their literal.
    size_t b = begin, en = end;
    // Six tokens is the shortest such wrapper: std, ::, string, (, "x", ). The bracket must close
    // at the very end of the range, so `std::string("a") + b` is not taken for the literal "a".
    if (end - begin >= 6 && IsIdent(t_[begin]) && t_[begin].text == "std" && IsPunct(t_[begin + 1], "::") &&
        IsIdent(t_[begin + 2]) && (t_[begin + 2].text == "string" || t_[begin + 2].text == "string_view") &&
        (IsPunct(t_[begin + 3], "(") || IsPunct(t_[begin + 3], "{")) && MatchClose(begin + 3) == end - 1) {
      b = begin + 4;
      en = end - 1;
    }
    bool allStrings = b < en;
    for (size_t k = b; k < en; ++k) allStrings = allStrings && t_[k].kind == TokenKind::String;
    if (allStrings) {
      e.form = NameExpr::Form::Literal;
      for (size_t k = b; k < en; ++k) {
        e.value += t_[k].text;
        // Tells PathLiterals that a rule has reported this literal, so it is not listed a second
        // time as a plain path.
        if (consume) consumed_[k] = true;
      }
      return e;
    }
    // A (qualified) name alone: a constant, if one of that name is known.
    size_t k = begin;
    if (IsPunct(t_[k], "::")) ++k;
    std::vector<std::string> name;
    while (k < end && IsIdent(t_[k])) {
      name.push_back(t_[k].text);
      ++k;
      if (k < end && IsPunct(t_[k], "::")) ++k;
      else break;
    }
    // The name must fill the whole range: `ui::kPath` counts as a constant, but `item.path` stops
    // at the '.' and does not.
    if (k == end && !name.empty()) {
      e.form = NameExpr::Form::Constant;
      e.constantName = std::move(name);
    }
    return e;
  }

  void Add(ReferenceKind kind, bool folder, bool defines, const std::string& pattern, NameExpr expr, int line,
           std::string via) {
    // The pattern is stored beside the name and not filled in here, since a constant's value is
    // not known at this point.
    if (expr.form == NameExpr::Form::Literal && expr.value.empty()) return;  // "" means "none"
    FoundName f;
    f.kind = kind;
    f.folder = folder;
    f.defines = defines;
    f.pattern = pattern;
    f.expr = std::move(expr);
    f.site = {file_, line};
    f.via = std::move(via);
    out_.names.push_back(std::move(f));
  }

  // The line of the name: its first literal's, else the first token's.
  int LineOf(size_t begin, size_t end, int fallback) const {
    // In a call spread over several lines this points at the string itself and not at the call.
    // `fallback` serves an empty range.
    for (size_t k = begin; k < end; ++k)
      if (t_[k].kind == TokenKind::String) return t_[k].line;
    return begin < end ? t_[begin].line : fallback;
  }

  // `obj.member = value` / `obj->member = value` / `{.member = value}`.
  void Field(size_t i) {
    if (i == 0 || !(IsPunct(t_[i - 1], ".") || IsPunct(t_[i - 1], "->"))) return;
    if (i + 1 >= t_.size() || !IsPunct(t_[i + 1], "=")) return;
    size_t end = i + 2;
    int depth = 0;
    // The value ends at a ';' or ',' outside any bracket, or at the closing bracket of the
    // surrounding initialiser. In `{.icon = "a", .size = 2}` it ends at the comma, leaving just
    // "a".
    for (; end < t_.size(); ++end) {
      const Token& tok = t_[end];
      if (IsOpen(tok)) ++depth;
      else if (IsClose(tok) && depth-- == 0) break;
      else if (depth == 0 && (IsPunct(tok, ";") || IsPunct(tok, ","))) break;
    }
    for (const FieldRule* rule : fields_[t_[i].text]) {
      NameExpr expr = Classify(i + 2, end, true);
      Add(rule->kind, false, rule->defines, "{}", std::move(expr), LineOf(i + 2, end, t_[i].line),
          "member " + rule->member);
    }
  }

  void CallOrDefinition(size_t i) {
    size_t start = 0;
    const std::vector<std::string> quals = QualifiersBefore(i, start);
    std::string firstType;
    size_t paren = i + 1;
    if (paren < t_.size() && IsPunct(t_[paren], "<")) paren = SkipTemplateArguments(paren, firstType);
    if (paren == kNone || paren >= t_.size() || !IsPunct(t_[paren], "(")) return;
    const size_t close = MatchClose(paren);
    if (close == kNone) return;
    // Declarations are matched only against the return rules and calls only against the call
    // rules, so declaring a listed function does not count as using a resource.
    const bool declaration = IsDeclaration(start);
    const std::string& name = t_[i].text;
    std::string written;
    for (const std::string& q : quals) written += q + "::";
    written += name;

    if (declaration) {
      auto it = returns_.find(name);
      if (it == returns_.end()) return;
      for (const ReturnRule* rule : it->second)
        if (QualifiersMatch(rule->function, quals)) Returns(close, *rule, written);
      return;
    }
    auto it = calls_.find(name);
    if (it == calls_.end()) return;
    const auto args = SplitArguments(paren, close);
    // Each matching rule adds its own name, so a function that takes two names needs one rule for
    // each argument.
    for (const CallRule* rule : it->second) {
      if (!QualifiersMatch(rule->function, quals)) continue;
      if (static_cast<size_t>(rule->argument) >= args.size()) continue;  // a default argument
      const auto [b, e] = args[static_cast<size_t>(rule->argument)];
      ReferenceKind kind = rule->kind;
      if (rule->typed) {
        kind = ReferenceKind::Resource;
        // A call without template arguments leaves firstType empty, finds no type and stays a
        // Resource, just like a type that is not listed.
        if (auto t = reg_.types.find(firstType); t != reg_.types.end()) kind = t->second;
      }
      NameExpr expr = Classify(b, e, true);
      Add(kind, rule->folder, rule->defines, rule->pattern, std::move(expr), LineOf(b, e, t_[i].line), written);
    }
  }

  // Literals returned in the body of the function whose parameters close at `close`.
  void Returns(size_t close, const ReturnRule& rule, const std::string& written) {
    // Passes over words such as const, noexcept or override on the way to the body. Reaching ';'
    // or '=' first means there is no body here, as in a prototype or `= 0`.
    size_t k = close + 1;
    while (k < t_.size() && !IsPunct(t_[k], "{") && !IsPunct(t_[k], ";") && !IsPunct(t_[k], "=")) ++k;
    if (k >= t_.size() || !IsPunct(t_[k], "{")) return;
    const size_t bodyEnd = MatchClose(k);
    if (bodyEnd == kNone) return;
    for (size_t r = k + 1; r < bodyEnd; ++r) {
      if (!IsIdent(t_[r]) || t_[r].text != "return") continue;
      size_t e = r + 1;
      while (e < bodyEnd && !IsPunct(t_[e], ";")) ++e;
      NameExpr expr = Classify(r + 1, e, true);
      Add(rule.kind, false, false, "{}", std::move(expr), LineOf(r + 1, e, t_[r].line), "return of " + written);
      // Continues after the returned expression, so its tokens are not searched for another
      // `return`.
      r = e;
    }
  }

  // A named string constant whose literal starts at `s`.
  void Constant(size_t s) {
    size_t e = s;
    std::string value;
    while (e < t_.size() && t_[e].kind == TokenKind::String) value += t_[e++].text;
    size_t nameAt = kNone;
    const bool endsStatement = e < t_.size() && (IsPunct(t_[e], ";") || IsPunct(t_[e], ","));
    // Accepts `name = "..."` and `name[] = "..."`, where the name stands two or four tokens before
    // the literal. Requiring ';' or ',' after it rejects `name = "a" + b`, whose value is more
    // than the literal. The next branch takes `name{"..."}` and `name("...")`.
    if (s >= 2 && IsPunct(t_[s - 1], "=") && endsStatement) {
      if (IsIdent(t_[s - 2])) nameAt = s - 2;
      else if (s >= 4 && IsPunct(t_[s - 2], "]") && IsPunct(t_[s - 3], "[") && IsIdent(t_[s - 4])) nameAt = s - 4;
    } else if (s >= 2 && (IsPunct(t_[s - 1], "{") || IsPunct(t_[s - 1], "(")) && IsIdent(t_[s - 2]) &&
               e + 1 < t_.size() && IsClose(t_[e]) && MatchClose(s - 1) == e &&
               (IsPunct(t_[e + 1], ";") || IsPunct(t_[e + 1], ","))) {
      nameAt = s - 2;
    }
    if (nameAt == kNone || nameAt == 0) return;
    // Back to the start of the statement: only a type may come before the
    // name, and it must say const or constexpr.
    bool isConst = false, hasType = false;
    for (size_t k = nameAt; k > 0; --k) {
      const Token& tok = t_[k - 1];
      // The ':' ends the walk at an access label such as `public:`, which belongs to no
      // declaration.
      if (IsPunct(tok, ";") || IsPunct(tok, "{") || IsPunct(tok, "}") || IsPunct(tok, ":")) break;
      if (IsIdent(tok)) {
        if (ExpressionKeywords().count(tok.text) || tok.text == "using" || tok.text == "typedef") return;
        if (IsConstWord(tok.text)) isConst = true;
        else if (!IsSpecifierWord(tok.text)) hasType = true;
      } else if (!(IsPunct(tok, "::") || IsPunct(tok, "*") || IsPunct(tok, "&") || IsPunct(tok, "<") ||
                   IsPunct(tok, ">"))) {
        // Any other token means this is no plain declaration. It rejects a default argument, `void
        // F(const char* a = "x", int b)`, at the '(' and an assignment to a member at the '.'.
        return;
      }
    }
    if (!isConst || !hasType) return;
    std::vector<std::string> qualified;
    bool fileLocal = false;
    for (const std::string& scope : scopes_) {
      if (scope == kBlock || scope == kAnonymous) {
        fileLocal = true;
        continue;
      }
      // A scope opened as "a::b" becomes two names, so a constant kPath in struct Sign inside it
      // is recorded as {a, b, Sign, kPath}.
      size_t from = 0;
      while (true) {
        const size_t sep = scope.find("::", from);
        qualified.push_back(scope.substr(from, sep == std::string::npos ? std::string::npos : sep - from));
        if (sep == std::string::npos) break;
        from = sep + 2;
      }
    }
    qualified.push_back(t_[nameAt].text);
    out_.constants.push_back({std::move(qualified), std::move(value), {file_, t_[s].line}, fileLocal});
  }

  // Every other literal that reads as a resource path.
  void PathLiterals() {
    for (size_t s = 0; s < t_.size(); ++s) {
      if (t_[s].kind != TokenKind::String) continue;
      size_t e = s;
      std::string value;
      bool used = false;
      // Adjacent literals are joined as the compiler joins them, so "UI/" "a.png" is tested as
      // UI/a.png. If a rule took any part of the run, the whole run counts as used.
      while (e < t_.size() && t_[e].kind == TokenKind::String) {
        used = used || consumed_[e];
        value += t_[e++].text;
      }
      // A literal next to '+' is only a piece of a longer name, so it is not checked as a full
      // path.
      const bool glued = (s > 0 && IsPunct(t_[s - 1], "+")) || (e < t_.size() && IsPunct(t_[e], "+"));
      const int line = t_[s].line;
      s = e - 1;
      if (used || glued || !LooksLikePath(value)) continue;
      NameExpr expr;
      expr.form = NameExpr::Form::Literal;
      expr.value = value;
      expr.text = Shorten("\"" + value + "\"");
      Add(ReferenceKind::Resource, false, false, "{}", std::move(expr), line, "path literal");
    }
  }

  bool LooksLikePath(const std::string& v) const {
    const size_t slash = v.find('/');
    // A slash at the start or end is no file path under a bake folder. The slash test also keeps
    // back() away from an empty string.
    if (slash == std::string::npos || slash == 0 || v.back() == '/') return false;
    if (std::find(reg_.rootFolders.begin(), reg_.rootFolders.end(), v.substr(0, slash)) == reg_.rootFolders.end())
      return false;
    // Messages and format strings are no paths.
    return v.find_first_of(" \t\r\n\"'%{}<>:*?|") == std::string::npos;
  }

  const ReferenceRegistry& reg_;
  const std::vector<Token>& t_;
  const std::string& file_;
  const std::string& top_;
  // One flag for each token, set by Classify and read by PathLiterals.
  std::vector<bool> consumed_;
  // The open blocks, outermost first; its size is the current brace depth.
  std::vector<std::string> scopes_;
  std::map<std::string, std::vector<const CallRule*>, std::less<>> calls_;
  std::map<std::string, std::vector<const FieldRule*>, std::less<>> fields_;
  std::map<std::string, std::vector<const ReturnRule*>, std::less<>> returns_;
  ScanResult out_;
};

}  // namespace

// Uses a new Walker for each file, so scopes and consumed marks do not carry over from one file to
// the next.
ScanResult SourceScanner::Scan(const LexedSource& source, const std::string& file, const std::string& topFolder) const {
  return Walker(registry_, source, file, topFolder).Run();
}

}  // namespace nautilo::content_check
