#pragma once
// Multicast event: an ordered list of handlers with add and remove.
//   - a handler added during a dispatch is not called by that dispatch;
//   - a handler removed during a dispatch is not called if it has not run yet;
//   - handlers may remove themselves; nested dispatch is allowed;
//   - removal by the token from Add, or by (object, member function) identity,
//     because game code adds and removes the same handler (`ev -= Handler`);
//   - a handler bound to a component ends when that component is destroyed;
//   - an exception from a handler is logged (naming the object) and the
//     remaining handlers still run.
// Main thread only. Not copyable (subscribers hold its identity).
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "eng/scene/contain.h"
#include "eng/scene/object.h"

namespace eng {

using Subscription = uint64_t;

template <class... Args> class Event {
public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  explicit Event(std::string_view name) : name_(name) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { *alive_ = false; }

  // Adds a plain handler. With an owner, the handler ends when it is destroyed.
  Subscription Add(Fn fn, const Object* owner = nullptr) {
    Sub s;
    s.id = nextId_++;
    s.fn = std::move(fn);
    if (owner) {
      s.owner = Handle<Object>(owner);
      s.hasOwner = true;
    }
    subs_.push_back(std::move(s));
    return subs_.back().id;
  }

  // Adds obj->method. If T is an engine Object (a component), the handler is
  // bound to its lifetime.
  template <class T> Subscription Add(T* obj, void (T::*method)(Args...)) {
    Subscription id = Add([obj, method](Args... a) { (obj->*method)(a...); }, OwnerOf(obj));
    Sub& s = subs_.back();
    s.target = obj;
    s.method = MethodKey(method);
    s.type = std::type_index(typeid(T));
    return id;
  }

  bool Remove(Subscription id) {
    for (auto& s : subs_)
      if (s.id == id && !s.removed) {
        MarkRemoved(s);
        CompactIfIdle();
        return true;
      }
    return false;
  }
  // Removes the most recently added live handler equal to obj->method.
  template <class T> bool Remove(T* obj, void (T::*method)(Args...)) {
    auto key = MethodKey(method);
    for (auto it = subs_.rbegin(); it != subs_.rend(); ++it)
      if (!it->removed && it->target == obj && it->type == std::type_index(typeid(T)) && it->method == key) {
        MarkRemoved(*it);
        CompactIfIdle();
        return true;
      }
    return false;
  }
  void Clear() {
    for (auto& s : subs_) MarkRemoved(s);
    CompactIfIdle();
  }

  // Live handlers (owners that are gone do not count).
  size_t Count() const {
    size_t n = 0;
    for (auto& s : subs_)
      if (!s.removed && (!s.hasOwner || s.owner)) ++n;
    return n;
  }
  bool HasHandlers() const { return Count() > 0; }

  void Invoke(Args... args) {
    // A handler may destroy the object that owns this event (an immediate
    // scene unload): stop touching `this` as soon as that happens.
    std::shared_ptr<bool> alive = alive_;
    ++depth_;
    const size_t n = subs_.size();
    for (size_t i = 0; i < n; ++i) {
      if (subs_[i].removed) continue;
      if (subs_[i].hasOwner && !subs_[i].owner) {
        MarkRemoved(subs_[i]);
        continue;
      }
      // Copy: the handler may add to (and so reallocate) the list.
      Fn fn = subs_[i].fn;
      const Object* owner = subs_[i].owner.get();
      Contain(name_, owner, [&] { fn(args...); });
      if (!*alive) return;
    }
    if (--depth_ == 0 && dirty_) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

private:
  struct Sub {
    Subscription id = 0;
    Fn fn;
    Handle<Object> owner;
    bool hasOwner = false;
    bool removed = false;
    const void* target = nullptr;
    std::vector<unsigned char> method;
    std::type_index type = std::type_index(typeid(void));
  };

  template <class M> static std::vector<unsigned char> MethodKey(M m) {
    std::vector<unsigned char> k(sizeof(M));
    std::memcpy(k.data(), &m, sizeof(M));
    return k;
  }
  template <class T> static const Object* OwnerOf(T* obj) {
    if constexpr (std::is_base_of_v<Object, T>) return obj;
    else return nullptr;
  }
  void MarkRemoved(Sub& s) {
    s.removed = true;
    dirty_ = true;
  }
  void CompactIfIdle() {
    if (depth_ == 0 && dirty_) Compact();
  }
  void Compact() {
    std::erase_if(subs_, [](const Sub& s) { return s.removed; });
    dirty_ = false;
  }

  std::vector<Sub> subs_;
  Subscription nextId_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
  std::string_view name_ = "event handler";
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
