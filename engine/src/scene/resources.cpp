/*
 * Finds, loads and caches resources by type and by a path relative to the asset root. File types
 * go through a registered loader, while templates come from the Templates registry. LoadErased is
 * the central path: it checks the path, looks in the cache, loads, then stores the result;
 * LoadAllErased gathers paths and sends each through it. Everything shares one State without a
 * lock, so calls must not overlap between threads.
 */
#include "eng/scene/resources.h"

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/scene/contain.h"
#include "eng/scene/templates.h"

namespace eng {
namespace {

// The extensions are tried in order to see whether a resource exists. load gets the full path
// without an extension, then the resource path, and picks the file itself.
struct FileLoader {
  std::string typeName;
  std::vector<std::string> extensions;
  std::function<std::shared_ptr<void>(const std::string&, const std::string&)> load;
};

// The type is part of the key, so one path can be cached separately for two types.
struct Key {
  std::type_index type;
  std::string path;
  bool operator<(const Key& o) const { return type != o.type ? type < o.type : path < o.path; }
};

// The cache owns a reference to each entry, which is why UnloadUnused looks for a count of 1.
// rootSet tells whether root holds a usable value.
struct State {
  std::unordered_map<std::type_index, FileLoader> loaders;
  std::map<Key, std::shared_ptr<void>> cache;
  std::filesystem::path root;
  bool rootSet = false;
};

// Built on first use, so a loader registered during static initialisation of another source file
// finds it ready.
State& S() {
  static State s;
  return s;
}

// Turns a type into a short name for messages, such as eng::Sprite into Sprite. If demangling
// fails, the raw name is used.
std::string Demangle(const std::type_index& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : t.name();
  std::free(d);
  auto pos = out.rfind("::");
  // Names with template arguments stay whole, because the last "::" may lie inside the arguments.
  if (pos != std::string::npos && out.find('<') == std::string::npos) out = out.substr(pos + 2);
  return out;
}

bool IsTemplate(std::type_index t) { return t == std::type_index(typeid(Template)); }

// The reference stays valid when other types are registered, since unordered_map does not move its
// elements.
const FileLoader& LoaderFor(std::type_index type) {
  auto& loaders = S().loaders;
  auto it = loaders.find(type);
  if (it == loaders.end())
    throw ArgumentError("Resources: no loader is registered for " + Demangle(type) +
                        "; the module that owns the type registers one with Resources::RegisterLoader");
  return it->second;
}

std::string JoinFull(const std::string& path) {
  std::string root = S().root.generic_string();
  if (root.empty()) return path;
  if (root.back() != '/') root += '/';
  return root + path;
}

bool FileExists(const std::string& file) {
  std::error_code ec;
  // The error_code form does not throw; a file that cannot be examined counts as absent.
  return std::filesystem::is_regular_file(file, ec);
}

// Looks only at the stored root, so callers run assetRoot() first to let the environment variable
// take effect.
bool FileResourceExists(const FileLoader& l, const std::string& path) {
  if (!S().rootSet) return false;
  std::string full = JoinFull(path);
  for (const auto& ext : l.extensions)
    if (FileExists(full + ext)) return true;
  return false;
}

std::string MissingReason(const FileLoader& l, const std::string& path) {
  if (!S().rootSet)
    return "no " + l.typeName +
           " here: no asset root is set (the app sets it with Resources::set_assetRoot, "
           "or NAUTILO_ASSETS names the baked asset folder)";
  std::string looked;
  for (const auto& ext : l.extensions) looked += (looked.empty() ? "" : ", ") + JoinFull(path) + ext;
  return "no " + l.typeName + " at this path (looked for " + looked + ")";
}

}  // namespace

// Returns the reason for refusal, or an empty string if the path is acceptable. An empty path
// passes, since LoadAllErased takes it as the whole root; callers that need a name reject it
// themselves.
std::string Resources::CheckPath(std::string_view path) {
  if (path.find('\\') != std::string_view::npos) return "a resource path uses '/', never a backslash";
  if (path.find('\0') != std::string_view::npos) return "a resource path cannot hold a NUL byte";
  if (!path.empty() && path.front() == '/') return "a resource path is relative to the asset root, not absolute";
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Compares whole parts, so "a/../b" is refused but "a..b" is allowed.
    if (part == "..") return "a resource path cannot climb out of the asset root with \"..\"";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return {};
}

void Resources::set_assetRoot(std::filesystem::path root) {
  State& s = S();
  s.root = std::move(root);
  // Setting an empty root counts as unset, so assetRoot() will consult the environment again.
  s.rootSet = !s.root.empty();
}

// A root that was set explicitly wins. Otherwise the environment is read on each call until it
// yields a value, which is then kept.
std::filesystem::path Resources::assetRoot() {
  State& s = S();
  if (!s.rootSet) {
    if (const char* env = std::getenv("NAUTILO_ASSETS"); env && *env) {
      s.root = env;
      s.rootSet = true;
    }
  }
  return s.root;
}

void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader) {
  if (IsTemplate(type))
    throw ArgumentError("Resources: templates come from Templates::Register, not from a file loader");
  if (extensions.empty() || !loader)
    throw ArgumentError("Resources::RegisterLoader<" + Demangle(type) + ">: give at least one extension and a loader");
  // Registering a type again replaces its loader; resources already in the cache stay.
  S().loaders[type] = FileLoader{Demangle(type), std::move(extensions), std::move(loader)};
}

bool Resources::HasLoaderErased(std::type_index type) { return IsTemplate(type) || S().loaders.count(type) > 0; }

// Refused and empty paths give false without a log line, but a file type with no loader still
// throws.
bool Resources::ExistsErased(std::type_index type, const std::string& path) {
  if (!CheckPath(path).empty() || path.empty()) return false;
  if (IsTemplate(type)) return Templates::IsRegistered(path);
  assetRoot();
  return FileResourceExists(LoaderFor(type), path);
}

// orNull turns a refused path (logged) or a missing resource (silent) into nullptr. A type with no
// loader, a loader that throws or returns nothing, and a failing template builder still throw.
std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path, bool orNull) {
  std::string refused = path.empty() ? std::string("an empty resource path names nothing") : CheckPath(path);
  if (!refused.empty()) {
    if (!orNull) throw ResourceError(path, "refused: " + refused);
    Log::Error("Resources: \"" + path + "\" refused: " + refused);
    return nullptr;
  }
  State& s = S();
  // Uses the path exactly as written, so "a/b" and "a//b" are separate entries.
  Key key{type, path};
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;

  std::shared_ptr<void> loaded;
  if (IsTemplate(type)) {
    if (!Templates::IsRegistered(path)) {
      if (orNull) return nullptr;
      throw ResourceError(path, "no template registered at this path (content registers it with Templates::Register)");
    }
    // Loading builds the prototype, so a broken builder fails here, at the lookup.
    Templates::Prototype(path);
    loaded = std::make_shared<Template>(path);
  } else {
    const FileLoader& l = LoaderFor(type);
    assetRoot();
    if (!FileResourceExists(l, path)) {
      if (orNull) return nullptr;
      throw ResourceError(path, MissingReason(l, path));
    }
    loaded = l.load(JoinFull(path), path);
    if (!loaded) throw ResourceError(path, "the " + l.typeName + " loader returned nothing");
  }
  // Stored only after loading succeeded, so a failed load is tried again at the next request.
  s.cache.emplace(key, loaded);
  return loaded;
}

// Loads everything below a folder, searching subfolders too. A missing folder or unset root gives
// an empty list, while a refused path throws.
std::vector<std::shared_ptr<void>> Resources::LoadAllErased(std::type_index type, const std::string& folder) {
  if (std::string refused = CheckPath(folder); !refused.empty()) throw ResourceError(folder, "refused: " + refused);
  std::string prefix = folder;
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();

  std::vector<std::string> paths;
  if (IsTemplate(type)) {
    paths = Templates::PathsUnder(prefix);
  } else {
    const FileLoader& l = LoaderFor(type);
    std::filesystem::path root = assetRoot();
    if (!S().rootSet) return {};
    std::filesystem::path dir = prefix.empty() ? root : root / prefix;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return {};
    // The set gives a sorted order, which directory iteration does not promise, and joins files
    // that differ only in extension: "a.png" and "a.jpg" are both "a".
    std::set<std::string> found;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // Made relative to the root, not the folder, so the result is a path LoadErased accepts.
      std::string rel = std::filesystem::relative(it->path(), root, ec).generic_string();
      if (ec) continue;
      for (const auto& ext : l.extensions) {
        // The name must end in the extension and have something before it: "ui/a.png" gives
        // "ui/a", while "ui/.png" is skipped.
        if (rel.size() > ext.size() && rel.compare(rel.size() - ext.size(), ext.size(), ext) == 0 &&
            rel[rel.size() - ext.size() - 1] != '/') {
          found.insert(rel.substr(0, rel.size() - ext.size()));
          break;
        }
      }
    }
    paths.assign(found.begin(), found.end());
  }

  std::vector<std::shared_ptr<void>> out;
  for (const auto& p : paths) {
    // One broken file is left out; the rest still load.
    Contain(std::string("Resources::LoadAll(\"") + folder + "\")", std::string_view(p), [&] {
      // A file that vanished since the scan returns null and is left out, so the result can be
      // shorter than the path list.
      if (auto r = LoadErased(type, p, true)) out.push_back(std::move(r));
    });
  }
  return out;
}

size_t Resources::UnloadUnused() {
  // One pass is not enough when a resource holds another (a clip holding its
  // sprites): releasing the holder frees the held one for the next pass.
  size_t released = 0;
  auto& cache = S().cache;
  for (bool again = true; again;) {
    again = false;
    for (auto it = cache.begin(); it != cache.end();) {
      // A count of 1 means only the cache still holds it.
      if (it->second.use_count() == 1) {
        // erase returns the next entry; the old iterator is no longer valid.
        it = cache.erase(it);
        ++released;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return released;
}

// Drops only the cache's references. Resources in use live on with their holders, but the next
// load makes a separate copy. Loaders and root stay.
void Resources::Clear() { S().cache.clear(); }

size_t Resources::cachedCount() { return S().cache.size(); }

}  // namespace eng
