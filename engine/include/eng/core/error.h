#pragma once
// Typed errors thrown at lookups of content that does not exist or cannot be
// read. They are caught at the engine's handler boundaries (see failure
// containment in docs/engine/contracts.md), logged, and the frame goes on.
#include <stdexcept>
#include <string>

namespace eng {

// Base of every error the engine or the game throws on purpose.
class Error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A key (word, audio, popup, scene, template...) that is not defined.
class MissingKeyError : public Error {
public:
  MissingKeyError(const std::string& what_kind, const std::string& key)
      : Error(what_kind + " not found: \"" + key + "\""), key_(key) {}
  const std::string& key() const { return key_; }
private:
  std::string key_;
};

// A resource path that names nothing, or a file that cannot be read or parsed.
class ResourceError : public Error {
public:
  ResourceError(const std::string& path, const std::string& reason) : Error(path + ": " + reason), path_(path) {}
  const std::string& path() const { return path_; }
private:
  std::string path_;
};

// A call made with arguments it cannot work with (the caller's fault).
class ArgumentError : public Error {
public:
  using Error::Error;
};

}  // namespace eng
