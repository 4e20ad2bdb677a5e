/*
 * Turns a runtime type into the unqualified name PersistentSingleton gives the object it creates.
 */
#include "game/core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace nautilo::detail {

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so free must release it, not delete.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && d) ? d.get() : type.name();
  auto pos = name.rfind("::");
  return pos == std::string::npos ? name : name.substr(pos + 2);
}

}  // namespace nautilo::detail
