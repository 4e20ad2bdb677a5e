// libFuzzer harness: the dev server's form reader (ParseForm and the typed
// FormReader getters its handlers call). FormError is the documented
// refusal (it goes back as a 400); a crash, a sanitizer report, a hang, a
// leak or any other exception is a finding.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "form.h"
#include "fuzz_input.h"

namespace {

using nautilo::devserver::FormError;
using nautilo::devserver::FormField;
using nautilo::devserver::FormReader;

void Refusable(const std::function<void()>& read) {
  try {
    read();
  } catch (const FormError&) {}
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Refusable([&] {
    const FormReader form = FormReader::FromBody(fuzz::Text(data, size));
    Refusable([&] { (void)form.Package("package"); });
    Refusable([&] { (void)form.Package("popup_package", true); });
    Refusable([&] { (void)form.Word("os"); });
    Refusable([&] { (void)form.Int("main"); });
    Refusable([&] { (void)form.Text("event_name"); });
    Refusable([&] { (void)form.OneOf("type", {"show", "click"}); });
    for (const FormField& field : form.fields()) (void)nautilo::devserver::IsValidUtf8(field.value);
  });
  return 0;
}
