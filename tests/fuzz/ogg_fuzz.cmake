# ogg_fuzz: AudioClip::LoadBytes on Ogg input; libogg recomputes page checksums.
pkg_check_modules(fuzz_ogg REQUIRED IMPORTED_TARGET ogg)
add_executable(ogg_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/ogg_fuzz.cpp)
target_include_directories(ogg_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(ogg_fuzz PRIVATE eng_audio PkgConfig::fuzz_ogg nautilo_warnings)
target_link_options(ogg_fuzz PRIVATE -fsanitize=fuzzer)
