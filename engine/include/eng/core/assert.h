#pragma once
// Debug-build checks of engine invariants that a caller can break (a frame
// run from inside the destroy flush, a scene unloaded while one of its
// objects is being destroyed...). Each message says what the caller did
// wrong and what to do instead.
//
// Debug builds: a failed check calls the installed handler; the default one
// logs the message as an error and aborts. A handler that returns lets the
// code go on with the tolerant path that follows every check, which is all
// that Release builds (NDEBUG) ever do: the checks compile to nothing there.
// Main thread only.
#include <functional>
#include <string_view>
#include <type_traits>

namespace eng {

#ifdef NDEBUG
inline constexpr bool kEngineAsserts = false;
#else
inline constexpr bool kEngineAsserts = true;
#endif

using AssertHandler = std::function<void(std::string_view message)>;
// Installs `handler` (empty: the default) and returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);
// Reports a broken invariant to the handler.
void AssertFailed(std::string_view message);

}  // namespace eng

// `message` is evaluated only when the check fails.
#ifdef NDEBUG
#define ENG_ASSERT(condition, message) \
  ((void)sizeof(!(condition)), (void)sizeof(std::remove_reference_t<decltype(message)>*))
#else
#define ENG_ASSERT(condition, message) ((condition) ? (void)0 : ::eng::AssertFailed(message))
#endif
