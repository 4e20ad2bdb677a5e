# Warnings for our own targets only; third-party headers come in as SYSTEM.
add_library(nautilo_warnings INTERFACE)
target_compile_options(nautilo_warnings INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough
  $<$<BOOL:${NAUTILO_WERROR}>:-Werror>)
