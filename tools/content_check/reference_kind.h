#pragma once
// ReferenceKind: what a name in code or content refers to, and how such a
// name is found: a baked file (by the extensions the engine's loaders read,
// docs/content/formats.md), a registered template or scene, or a record of
// an XML table. Plain values; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nautilo::content_check {

enum class ReferenceKind {
  Sprite,     // .png
  Clip,       // .clip.json
  Skeleton,   // .skel.json
  Keyframes,  // .anim.json
  Audio,      // .ogg or .wav
  Xml,        // .xml
  Font,       // .ttf
  Resource,   // a file of any kind above, or a template: the type is not known
  Template,   // registered by a template builder
  Scene,      // registered by a scene builder
  Word,       // a record of the word table
  Popup,      // a record of the popup table
  AudioKey,   // an activatorKey set by a builder
};

// The name used in the registry file and in messages ("sprite", "audio-key").
std::string_view KindName(ReferenceKind kind);
std::optional<ReferenceKind> ParseKind(std::string_view name);
// Baked file extensions, in the loader's order of preference; empty for the
// kinds that are not files (Resource: the union is FileKinds()).
const std::vector<std::string>& Extensions(ReferenceKind kind);
// The kinds that are baked files.
const std::vector<ReferenceKind>& FileKinds();
bool IsFileKind(ReferenceKind kind);

}  // namespace nautilo::content_check
