#pragma once
// TweenFunction: a move-only callable with room for 48 bytes of captures
// inline, used for every callback, getter, setter and custom curve a tween
// holds. Tweens live in preallocated pools, so storing a small lambda costs
// no allocation; a larger capture falls back to one heap block, made once
// when the tween is set up, never per frame.
// An empty std::function (or a null function pointer) makes an empty one.
// Not thread-safe, like everything of the tween module.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature> class TweenFunction;

template <class R, class... Args> class TweenFunction<R(Args...)> {
public:
  static constexpr size_t kInlineBytes = 48;

  TweenFunction() = default;
  TweenFunction(std::nullptr_t) {}  // NOLINT: implicit, like std::function
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TweenFunction> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      TweenFunction(F&& f) {  // NOLINT: implicit, like std::function
    using Fn = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Fn>) {
      if (!f) return;
    } else if constexpr (requires(const Fn& g) { static_cast<bool>(g == nullptr); }) {
      if (f == nullptr) return;  // an empty std::function
    }
    if constexpr (sizeof(Fn) <= kInlineBytes && alignof(Fn) <= alignof(std::max_align_t) &&
                  std::is_nothrow_move_constructible_v<Fn>) {
      ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
      ops_ = &kInlineOps<Fn>;
    } else {
      *reinterpret_cast<Fn**>(buffer_) = new Fn(std::forward<F>(f));
      ops_ = &kHeapOps<Fn>;
    }
  }

  TweenFunction(TweenFunction&& o) noexcept { MoveFrom(o); }
  TweenFunction& operator=(TweenFunction&& o) noexcept {
    if (this != &o) {
      reset();
      MoveFrom(o);
    }
    return *this;
  }
  TweenFunction& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }
  TweenFunction(const TweenFunction&) = delete;
  TweenFunction& operator=(const TweenFunction&) = delete;
  ~TweenFunction() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // Calling an empty one is the caller's bug; check first.
  R operator()(Args... args) const {
    return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
  }
  void reset() noexcept {
    if (ops_) {
      ops_->destroy(buffer_);
      ops_ = nullptr;
    }
  }
  // True when the captures did not fit inline (for tests and benchmarks).
  bool usesHeap() const { return ops_ && ops_->heap; }

private:
  struct Ops {
    R (*invoke)(void*, Args&&...);
    void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
    void (*destroy)(void*) noexcept;
    bool heap;
  };
  template <class Fn> static constexpr Ops kInlineOps{
      [](void* p, Args&&... a) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(a)...); },
      [](void* to, void* from) noexcept {
    ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
    static_cast<Fn*>(from)->~Fn();
      },
      [](void* p) noexcept { static_cast<Fn*>(p)->~Fn(); }, false};
  template <class Fn> static constexpr Ops kHeapOps{
      [](void* p, Args&&... a) -> R { return (**static_cast<Fn**>(p))(std::forward<Args>(a)...); },
      [](void* to, void* from) noexcept { *static_cast<Fn**>(to) = *static_cast<Fn**>(from); },
      [](void* p) noexcept { delete *static_cast<Fn**>(p); }, true};

  void MoveFrom(TweenFunction& o) noexcept {
    if (o.ops_) {
      o.ops_->move(buffer_, o.buffer_);
      ops_ = o.ops_;
      o.ops_ = nullptr;
    }
  }

  alignas(std::max_align_t) unsigned char buffer_[kInlineBytes];
  const Ops* ops_ = nullptr;
};

}  // namespace eng
