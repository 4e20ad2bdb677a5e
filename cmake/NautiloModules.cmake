# One static library per engine module. A module owns the sources of its
# folders: engine/src/<folder>/**.cpp and engine/backends/*/<folder>/**.cpp;
# public headers live in engine/include/eng/<folder>/.
# DEPS are other eng_* modules (PUBLIC); PRIVATE_DEPS are third-party
# libraries that must stay invisible to game/ and content/.
function(eng_module name)
  cmake_parse_arguments(M "" "" "FOLDERS;DEPS;PRIVATE_DEPS;PUBLIC_LIBS" ${ARGN})
  if(NOT M_FOLDERS)
    set(M_FOLDERS ${name})
  endif()
  set(srcs)
  foreach(f ${M_FOLDERS})
    file(GLOB backend_dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/backends/*/${f})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/src/${f} AND NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/eng/${f}
       AND NOT backend_dirs)
      message(FATAL_ERROR "eng_module(${name}): folder \"${f}\" exists in none of engine/src, engine/include/eng, "
                          "engine/backends/*; create it or take it off the list")
    endif()
    file(GLOB_RECURSE s1 CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/${f}/*.cpp)
    file(GLOB_RECURSE s2 CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/backends/*/${f}/*.cpp)
    list(APPEND srcs ${s1} ${s2})
  endforeach()
  if(NOT srcs)
    # Headers only (for now): still a target others can link.
    add_library(eng_${name} INTERFACE)
    target_include_directories(eng_${name} INTERFACE ${PROJECT_SOURCE_DIR}/engine/include)
    target_link_libraries(eng_${name} INTERFACE ${M_DEPS} ${M_PUBLIC_LIBS})
    return()
  endif()
  add_library(eng_${name} STATIC ${srcs})
  target_include_directories(eng_${name} PUBLIC ${PROJECT_SOURCE_DIR}/engine/include
                                         PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/backends)
  target_link_libraries(eng_${name} PUBLIC ${M_DEPS} ${M_PUBLIC_LIBS} PRIVATE nautilo_warnings ${M_PRIVATE_DEPS})
endfunction()

# Fails when a folder of `dir` holds C++ sources but is not among the listed
# names: its code would silently not be built. Call after listing them all.
function(nautilo_require_listed dir)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  foreach(e ${entries})
    if(IS_DIRECTORY ${dir}/${e} AND NOT e IN_LIST ARGN)
      file(GLOB_RECURSE s ${dir}/${e}/*.cpp)
      if(s)
        message(FATAL_ERROR "${dir}/${e} holds sources but is not listed in ${dir}/CMakeLists.txt; add it there")
      endif()
    endif()
  endforeach()
endfunction()

# One test executable per folder of tests: tests/<area>/<name>/*.cpp -> test_<area>_<name>.
# A listed folder that does not exist or holds no tests is an error. The
# names listed so far are in the global property NAUTILO_TESTS_<area>.
# TIMEOUT (seconds, per test case) for folders whose tests could hang if the
# code under test regressed (a blocking open, an endless read).
function(nautilo_test area name)
  cmake_parse_arguments(T "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "nautilo_test(${area} ${name}): ${CMAKE_CURRENT_SOURCE_DIR}/${name} has no *.cpp; "
                        "create the tests or take the folder off the list")
  endif()
  set_property(GLOBAL APPEND PROPERTY NAUTILO_TESTS_${area} ${name})
  set(target test_${area}_${name})
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${T_DEPS} nautilo_test_support GTest::gtest GTest::gmock GTest::gtest_main nautilo_warnings)
  # Build time (CI runs two trees on small machines): the optimized tree's
  # tests carry no debug info, which halves their compile time; a failure
  # names its file and line anyway, and the sanitizer tree keeps full debug
  # info for stack traces. (A precompiled GoogleTest header was tried: GCC 12
  # then reports libstdc++'s -Warray-bounds false positives as errors.)
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${target} PRIVATE -g0)
  endif()
  set(props ENVIRONMENT "NAUTILO_ASSETS=${NAUTILO_ASSET_DIR}")
  if(T_TIMEOUT)
    list(APPEND props TIMEOUT ${T_TIMEOUT})
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
