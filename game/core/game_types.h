#pragma once
// The three enumerations that name scene groups, scene kinds and languages.
// Their numeric values are stored (language) and configured (scene groups in
// the scene configurations), so they never change.

namespace nautilo {

enum class ELanguage : int { Korean = 0, English = 1 };

enum class ESceneType : int { Intro = 0, Lobby = 1, Game = 2 };

// Scene groups. The chapters are 2..10 in playing order; the lobby carousel's
// item index is the value minus 2; after Nautilo_Adventure comes Nautilo_Whale.
enum class EGameType : int {
  NotSet = -1,
  Nautilo_Intro = 0,
  Nautilo_Lobby = 1,
  Nautilo_Whale = 2,
  Nautilo_Shark = 3,
  Nautilo_Crab = 4,
  Nautilo_Turtle = 5,
  Nautilo_Fish = 6,
  Nautilo_BlowFish = 7,
  Nautilo_Seal = 8,
  Nautilo_Penguin = 9,
  Nautilo_Adventure = 10,
};

inline constexpr int kFirstChapter = static_cast<int>(EGameType::Nautilo_Whale);
inline constexpr int kLastChapter = static_cast<int>(EGameType::Nautilo_Adventure);

}  // namespace nautilo
