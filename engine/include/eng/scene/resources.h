#pragma once
// Resources: content loaded by resource path and cached for the run.
// A resource path is relative to the asset root, without the file extension
// ("Art/Animals/Whale/body" -> <root>/Art/Animals/Whale/body.png); the
// extension comes from the type asked for. Each module registers the loader
// of the types it owns (sprites: render, audio clips: audio, ...); this class
// knows none of them. Templates (eng/scene/templates.h) are reachable through
// the same calls as `Resources::Load<Template>(path)`.
//
// Not a file system: paths with a ".." segment, absolute paths, backslashes
// or NUL bytes are refused, so a path that came from outside cannot leave
// the asset root.
//
// Lifetime: a loaded resource stays cached (same pointer on every Load) until
// UnloadUnused() finds that nothing else holds it, or Clear() (engine
// shutdown, tests). Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace eng {

class Resources {
public:
  // `fullPath` is <asset root>/<resource path> without extension; the loader
  // appends the extension it reads. It throws ResourceError for a file it
  // cannot read.
  template <class T> using Loader =
      std::function<std::shared_ptr<T>(const std::string& fullPath, const std::string& resourcePath)>;

  // Registers (or replaces) the loader of T. `extensions` ("." included, in
  // order of preference) say which files name a T: they decide whether a
  // resource exists and what LoadAll finds.
  template <class T> static void RegisterLoader(const std::vector<std::string>& extensions, Loader<T> loader) {
    RegisterErased(typeid(T), extensions,
                   [loader = std::move(loader)](const std::string& full, const std::string& path) {
      return std::static_pointer_cast<void>(loader(full, path));
    });
  }
  template <class T> static bool HasLoader() { return HasLoaderErased(typeid(T)); }

  // The cached T at `path`, loading it on first use. Throws ResourceError
  // naming the path when there is none, when the path is refused, or when the
  // file cannot be read; ArgumentError when no loader is registered for T.
  template <class T> static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path, false));
  }
  // Like Load, but a missing resource (or a refused path, logged) gives
  // nullptr. A file that exists but cannot be read still throws.
  template <class T> static std::shared_ptr<T> LoadOrNull(const std::string& path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path, true));
  }
  // Every T in `folder` and below, sorted by resource path ("" is the whole
  // asset root). A missing folder gives an empty list; a file that cannot be
  // read is logged and left out.
  template <class T> static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& p : LoadAllErased(typeid(T), folder)) out.push_back(std::static_pointer_cast<T>(p));
    return out;
  }
  // Whether a T exists at `path` (does not load it).
  template <class T> static bool Exists(const std::string& path) { return ExistsErased(typeid(T), path); }

  // Drops every cached resource that nothing outside the cache holds.
  // Returns how many were released.
  static size_t UnloadUnused();
  // Drops the whole cache (loaders stay registered).
  static void Clear();
  static size_t cachedCount();

  // Where resource paths point. Until set, $NAUTILO_ASSETS (if set).
  static void set_assetRoot(std::filesystem::path root);
  static std::filesystem::path assetRoot();

  // Empty when `path` may be used; otherwise why it is refused.
  static std::string CheckPath(std::string_view path);

private:
  using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&, const std::string&)>;
  static void RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader);
  static bool HasLoaderErased(std::type_index type);
  static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path, bool orNull);
  static std::vector<std::shared_ptr<void>> LoadAllErased(std::type_index type, const std::string& folder);
  static bool ExistsErased(std::type_index type, const std::string& path);
};

}  // namespace eng
