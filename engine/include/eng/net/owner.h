#pragma once
// Who a completion callback belongs to. When the request finishes, the
// callback runs only if its owner is still alive; otherwise it is dropped
// (destroyed unrun), so a callback never reaches into a destroyed component.
//
// An Owner is one of:
//   - a component (stores a generation-checked Handle; alive while it resolves),
//   - a std::shared_ptr / std::weak_ptr (alive while the pointee lives),
//   - a predicate (alive while it returns true),
//   - Owner::None() (always alive; the callback must capture nothing that can die).
// A null component pointer is an owner that is already gone.
// Checked on the main thread only, right before the callback would run.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "eng/scene/component.h"
#include "eng/scene/world.h"

namespace eng::net {

class Owner {
public:
  // No owner: the callback always runs.
  static Owner None() { return Owner(Unowned{}); }

  // Implicit so that `this` can be passed from a component.
  Owner(const Component* component)  // NOLINT(google-explicit-constructor)
      : state_(std::function<bool()>([handle = Handle<Component>(component)] { return handle.get() != nullptr; })),
        description_(component ? DescribeObject(component) : std::string("a null component")) {}

  template <class T> Owner(const std::weak_ptr<T>& object)  // NOLINT(google-explicit-constructor)
      : state_(std::weak_ptr<const void>(object)) {}
  template <class T> Owner(const std::shared_ptr<T>& object)  // NOLINT(google-explicit-constructor)
      : state_(std::weak_ptr<const void>(object)) {}

  // `alive` is called on the main thread, once, when the request completes.
  explicit Owner(std::function<bool()> alive, std::string description = "")
      : state_(std::move(alive)), description_(std::move(description)) {}

  // May throw whatever a predicate throws; Http contains it.
  bool Alive() const {
    if (std::holds_alternative<Unowned>(state_)) return true;
    if (auto* weak = std::get_if<std::weak_ptr<const void>>(&state_)) return !weak->expired();
    const auto& alive = std::get<std::function<bool()>>(state_);
    return alive && alive();
  }
  // For logs: the object's name when the owner is a component, else "".
  const std::string& description() const { return description_; }

private:
  struct Unowned {};
  explicit Owner(Unowned) : state_(Unowned{}) {}

  std::variant<Unowned, std::weak_ptr<const void>, std::function<bool()>> state_;
  std::string description_;
};

}  // namespace eng::net
