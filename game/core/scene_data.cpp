/*
 * Turns the text attributes of a scene element into typed fields through one name table per
 * enumeration. Initialize calls Require, which reads an attribute and passes it to Parse; the
 * public Parse functions use the same tables but return nullopt where Require throws. GameTypeName
 * walks the game type table the other way, from value to name.
 */
#include "game/core/scene_data.h"

#include <array>
#include <charconv>
#include <utility>

#include "eng/core/error.h"

namespace nautilo {

namespace {

// N must match the number of rows: a larger one would leave rows with a null name, which Parse
// would then compare with the text.
template <class E, size_t N> using Names = std::array<std::pair<const char*, E>, N>;

constexpr Names<EGameType, 12> kGameTypes{{
    {"NotSet", EGameType::NotSet},
    {"Nautilo_Intro", EGameType::Nautilo_Intro},
    {"Nautilo_Lobby", EGameType::Nautilo_Lobby},
    {"Nautilo_Whale", EGameType::Nautilo_Whale},
    {"Nautilo_Shark", EGameType::Nautilo_Shark},
    {"Nautilo_Crab", EGameType::Nautilo_Crab},
    {"Nautilo_Turtle", EGameType::Nautilo_Turtle},
    {"Nautilo_Fish", EGameType::Nautilo_Fish},
    {"Nautilo_BlowFish", EGameType::Nautilo_BlowFish},
    {"Nautilo_Seal", EGameType::Nautilo_Seal},
    {"Nautilo_Penguin", EGameType::Nautilo_Penguin},
    {"Nautilo_Adventure", EGameType::Nautilo_Adventure},
}};
constexpr Names<ESceneType, 3> kSceneTypes{{
    {"Intro", ESceneType::Intro},
    {"Lobby", ESceneType::Lobby},
    {"Game", ESceneType::Game},
}};
constexpr Names<EPackageName, 1> kPackageNames{{{"Nautilo", EPackageName::Nautilo}}};

// A member name, or the number of a member.
template <class E, size_t N> std::optional<E> Parse(const Names<E, N>& names, std::string_view text) {
  for (const auto& [name, value] : names)
    if (text == name) return value;
  int number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be a number: "3x" stops early and is refused, as is the empty text.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  // A well-formed number still has to belong to a row, so "-1" gives nullopt instead of an
  // enumeration value without a name.
  for (const auto& [name, value] : names)
    if (static_cast<int>(value) == number) return value;
  return std::nullopt;
}

template <class E, size_t N>
E Require(const Names<E, N>& names, const eng::XmlRecord& r, std::string_view attribute, const char* what) {
  const std::string& text = r.Get(attribute);
  if (auto value = Parse(names, text)) return *value;
  throw eng::ArgumentError(r.source + " line " + std::to_string(r.line) + ": " + std::string(attribute) + " \"" + text +
                           "\" is no " + what + " (a member name, case as written, or its number)");
}

}  // namespace

std::optional<EGameType> ParseGameType(std::string_view text) { return Parse(kGameTypes, text); }
std::optional<ESceneType> ParseSceneType(std::string_view text) { return Parse(kSceneTypes, text); }
std::optional<EPackageName> ParsePackageName(std::string_view text) { return Parse(kPackageNames, text); }

std::string GameTypeName(EGameType type) {
  for (const auto& [name, value] : kGameTypes)
    if (value == type) return name;
  return std::to_string(static_cast<int>(type));
}

void SceneData::Initialize(const eng::XmlRecord& attributes) {
  // Fields are assigned one by one, so a throw at a later attribute leaves the earlier ones
  // already changed.
  packageName = Require(kPackageNames, attributes, "packageName", "EPackageName");
  gameType = Require(kGameTypes, attributes, "gameType", "EGameType");
  sceneType = Require(kSceneTypes, attributes, "sceneType", "ESceneType");
  sceneFolderPath = attributes.Get("sceneFolder");
  sceneName_ = attributes.Get("sceneName");
  sceneExtension = attributes.Get("sceneExtension");
}

}  // namespace nautilo
