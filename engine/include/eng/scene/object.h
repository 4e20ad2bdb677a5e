#pragma once
// Base of everything that lives in a scene (game objects and components),
// and `Handle<T>`, the only safe way to keep a reference across frames.
//
// Every Object sits in a slot of the world's registry. A handle stores the
// slot and its generation; when the object is freed the generation moves on,
// so an old handle resolves to nullptr instead of freed memory.
// Raw pointers obtained from a handle must not outlive the current call
// (and never a co_await).
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "eng/core/error.h"

namespace eng {

class World;

// Thrown when code dereferences a handle whose object is gone.
class MissingObjectError : public Error {
public:
  using Error::Error;
};

class Object {
public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Unique for the run, never reused.
  int GetInstanceID() const { return instanceId_; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  // True once Destroy() was called on it (the object stays usable until the
  // end-of-frame flush).
  bool IsDestroyPending() const { return destroyPending_; }

private:
  friend class World;
  uint32_t slot_ = UINT32_MAX;
  uint32_t generation_ = 0;
  int instanceId_ = 0;
  bool destroyPending_ = false;
};

namespace detail {
// Resolves a (slot, generation) pair in the current world; nullptr when gone.
Object* ResolveSlot(uint32_t slot, uint32_t generation);
}  // namespace detail

template <class T> class Handle {
public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* object) {  // NOLINT: implicit on purpose, like a pointer
    if (object) {
      slot_ = object->slot();
      generation_ = object->generation();
    }
  }
  template <class U>
  requires std::is_base_of_v<T, U> Handle(const Handle<U>& other)
      : slot_(other.slot_), generation_(other.generation_) {}

  // The object, or nullptr when it was destroyed (or never set).
  T* get() const {
    if (slot_ == UINT32_MAX) return nullptr;
    return static_cast<T*>(detail::ResolveSlot(slot_, generation_));
  }
  // Like get(), but a dead handle throws MissingObjectError (contained by the
  // engine at the handler boundary) instead of handing out nullptr.
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) throw MissingObjectError("the object behind this handle was destroyed");
    return *p;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() {
    slot_ = UINT32_MAX;
    generation_ = 0;
  }

private:
  template <class U> friend class Handle;
  uint32_t slot_ = UINT32_MAX;
  uint32_t generation_ = 0;
};

}  // namespace eng
