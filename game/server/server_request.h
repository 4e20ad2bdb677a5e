#pragma once
// CPostForm: one POST of a URL-encoded form to the maker's server as a frame
// task, shared by both server clients. The engine's default limits apply
// (connect and total time-outs, body cap), so a server that hangs ends as a
// time-out. `out` gets the response once it has ended; when the task is
// stopped first, the request is cancelled. Main thread only.
#include <memory>
#include <string>

#include "eng/net/form.h"
#include "eng/net/response.h"
#include "eng/task/task.h"

namespace Velmo::Module::Server {

eng::Task CPostForm(std::string url, eng::net::Form form, std::shared_ptr<eng::net::Response> out);

// The response's error as one text: its message, or the kind's name.
std::string ErrorText(const eng::net::Response& response);

}  // namespace Velmo::Module::Server
