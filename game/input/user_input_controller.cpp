#include "game/input/user_input_controller.h"

#include <algorithm>

#include "eng/scene/object.h"
#include "game/input/input_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/user_input.h"

namespace nautilo {

namespace {

std::vector<eng::Handle<UserInput>> Snapshot(const std::vector<UserInput*>& inputs) {
  return {inputs.begin(), inputs.end()};
}

}  // namespace

void UserInputController::OnCreate() {
  InputController* source = InputController::Instance();
  source->pressed.Add(this, &UserInputController::OnPressed);
  source->released.Add(this, &UserInputController::OnReleased);
}

void UserInputController::AddUserInput(UserInput* input) {
  _inputs.push_back(input);
  // Insertion sort over the whole list: stable (equal inputs keep their
  // order on every platform), it re-ranks inputs whose order changed since
  // the last registration, and on a list that is already in order it costs
  // one comparison per input.
  for (size_t i = 1; i < _inputs.size(); ++i) {
    UserInput* x = _inputs[i];
    size_t j = i;
    for (; j > 0 && x->CompareTo(*_inputs[j - 1]) < 0; --j) _inputs[j] = _inputs[j - 1];
    _inputs[j] = x;
  }
}

void UserInputController::RemoveUserInput(UserInput* input) {
  auto it = std::find(_inputs.begin(), _inputs.end(), input);
  if (it != _inputs.end()) _inputs.erase(it);
}

void UserInputController::OnPressed(PointerActionInfo& pointer) {
  if (PointerExtensionMethod::IsOverUI(pointer)) return;
  if (_inputs.empty()) return;
  // Handlers may enable or disable inputs: walk a copy.
  const std::vector<eng::Handle<UserInput>> walk = Snapshot(_inputs);
  const eng::Vec3 point(PointerExtensionMethod::WrapPointer(pointer).worldPosition, 0);
  for (const eng::Handle<UserInput>& h : walk) {
    UserInput* input = h.get();
    if (!input || !input->CheckIsPointInBounds(point)) continue;
    const bool block = input->isBlock;  // read before its handlers can change it
    input->Press(pointer);
    if (block) return;
  }
}

void UserInputController::OnReleased(PointerActionInfo& pointer) {
  const std::vector<eng::Handle<UserInput>> walk = Snapshot(_inputs);
  for (const eng::Handle<UserInput>& h : walk) {
    UserInput* input = h.get();
    if (input && input->HoldsPointer(pointer)) input->Release(pointer);
  }
}

}  // namespace nautilo
