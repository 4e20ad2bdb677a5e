#pragma once
// RequestRelease<State>: held by a frame task across its wait for an HTTP
// answer. When the task is stopped first (its object destroyed or
// deactivated), the request is cancelled: nobody is left for the answer.
// State is the task's shared record with a `done` flag the callback sets.
#include <memory>

#include "eng/net/http.h"

namespace nautilo {

template <class State> struct RequestRelease {
  eng::net::RequestId id = 0;
  std::shared_ptr<State> state;
  RequestRelease() = default;
  RequestRelease(const RequestRelease&) = delete;
  RequestRelease& operator=(const RequestRelease&) = delete;
  ~RequestRelease() {
    if (id != 0 && state && !state->done) eng::net::Http::Current().Cancel(id);
  }
};

}  // namespace nautilo
