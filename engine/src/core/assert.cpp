/*
 * Sends failed assertions to one process-wide, replaceable handler, and logs the message and
 * aborts when none is installed.
 */
#include "eng/core/assert.h"

#include <cstdlib>
#include <string>

#include "eng/core/log.h"

namespace eng {
namespace {
AssertHandler& Handler() {
  static AssertHandler handler;
  return handler;
}
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

void AssertFailed(std::string_view message) {
  // A copy: the handler may install another one.
  if (AssertHandler h = Handler()) {
    // A handler that returns lets the caller carry on past the failure; abort is only the
    // fallback.
    h(message);
    return;
  }
  Log::Error(std::string("engine assertion failed: ") + std::string(message));
  std::abort();
}

}  // namespace eng
