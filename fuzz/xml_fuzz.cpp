// libFuzzer harness: XmlTable::Parse and XmlDictionary::FromTable (the XML reader).
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>

#include "eng/core/error.h"
#include "eng/data/xml_dictionary.h"
#include "eng/data/xml_table.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    eng::XmlTable table = eng::XmlTable::Parse(fuzz::Text(data, size), "fuzz.xml");
    for (const eng::XmlRecord& record : table.records) (void)record.GetOr("key", "");
    eng::XmlDictionary dictionary = eng::XmlDictionary::FromTable(std::move(table));
    (void)dictionary.Find("key");
  } catch (const eng::ResourceError&) {}
  return 0;
}
