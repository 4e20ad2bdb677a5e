/*
 * Converts popup models to and from their text names through one shared table, so the two
 * directions cannot disagree; a new model needs a row in it.
 */
#include "game/ui/popup_model.h"

#include <array>
#include <utility>

namespace nautilo {

namespace {
constexpr std::array<std::pair<EPopupModel, const char*>, 5> kNames{{
    {EPopupModel::OneButton, "OneButton"},
    {EPopupModel::TwoButton, "TwoButton"},
    {EPopupModel::InternetDisconnect, "InternetDisconnect"},
    {EPopupModel::Score, "Score"},
    {EPopupModel::ScoreAgain, "ScoreAgain"},
}};
}  // namespace

const char* PopupModelName(EPopupModel model) {
  for (const auto& [m, name] : kNames)
    if (m == model) return name;
  // A value without a row gets the name of the fallback model.
  return "OneButton";
}

std::optional<EPopupModel> ParsePopupModel(std::string_view name) {
  for (const auto& [m, n] : kNames)
    if (name == n) return m;
  return std::nullopt;
}

}  // namespace nautilo
