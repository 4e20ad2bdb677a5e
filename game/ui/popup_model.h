#pragma once
// EPopupModel: which popup template a popup configuration uses. The values
// name the templates by member name in the "popups" resource, so they never
// change. Plain values; any thread.
#include <optional>
#include <string_view>

namespace nautilo {

enum class EPopupModel : int { OneButton = 0, TwoButton = 1, InternetDisconnect = 2, Score = 3, ScoreAgain = 4 };

// "OneButton" ... "ScoreAgain".
const char* PopupModelName(EPopupModel model);
// The member of that exact name (case-sensitive), or none.
std::optional<EPopupModel> ParsePopupModel(std::string_view name);

}  // namespace nautilo
