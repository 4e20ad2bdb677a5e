/*
 * Links each kind of reference to its word in the registry file and to the extensions its baked
 * files may have. One table serves both directions of the name lookup, so a word printed by
 * KindName reads back through ParseKind as the same kind. The extension lists are function-local
 * statics, so the references handed out stay valid after the call.
 */
#include "reference_kind.h"

#include <array>
#include <utility>

namespace nautilo::content_check {

namespace {
// The size is fixed: a fourteenth entry fails to compile until it is raised, and a missing one
// leaves a zeroed {Sprite, ""} pair that an empty name would match.
constexpr std::array<std::pair<ReferenceKind, std::string_view>, 13> kNames{{
    {ReferenceKind::Sprite, "sprite"},
    {ReferenceKind::Clip, "clip"},
    {ReferenceKind::Skeleton, "skeleton"},
    {ReferenceKind::Keyframes, "keyframes"},
    {ReferenceKind::Audio, "audio"},
    {ReferenceKind::Xml, "xml"},
    {ReferenceKind::Font, "font"},
    {ReferenceKind::Resource, "resource"},
    {ReferenceKind::Template, "template"},
    {ReferenceKind::Scene, "scene"},
    {ReferenceKind::Word, "word"},
    {ReferenceKind::Popup, "popup"},
    {ReferenceKind::AudioKey, "audio-key"},
}};
}  // namespace

std::string_view KindName(ReferenceKind kind) {
  for (const auto& [k, name] : kNames)
    if (k == kind) return name;
  return "resource";
}

std::optional<ReferenceKind> ParseKind(std::string_view name) {
  for (const auto& [k, n] : kNames)
    if (n == name) return k;
  return std::nullopt;
}

const std::vector<std::string>& Extensions(ReferenceKind kind) {
  static const std::vector<std::string> none;
  static const std::vector<std::string> png{".png"}, clip{".clip.json"}, skel{".skel.json"}, anim{".anim.json"},
      audio{".ogg", ".wav"}, xml{".xml"}, font{".ttf"};
  switch (kind) {
    case ReferenceKind::Sprite:
      return png;
    case ReferenceKind::Clip:
      return clip;
    case ReferenceKind::Skeleton:
      return skel;
    case ReferenceKind::Keyframes:
      return anim;
    case ReferenceKind::Audio:
      return audio;
    case ReferenceKind::Xml:
      return xml;
    case ReferenceKind::Font:
      return font;
    default:
      return none;
  }
}

const std::vector<ReferenceKind>& FileKinds() {
  static const std::vector<ReferenceKind> kinds{ReferenceKind::Sprite,    ReferenceKind::Clip,  ReferenceKind::Skeleton,
                                                ReferenceKind::Keyframes, ReferenceKind::Audio, ReferenceKind::Xml,
                                                ReferenceKind::Font};
  return kinds;
}

// Resource gives false: it may stand for a file, but it has no extension list of its own.
bool IsFileKind(ReferenceKind kind) { return !Extensions(kind).empty(); }

}  // namespace nautilo::content_check
