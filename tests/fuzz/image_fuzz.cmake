# The image decoder under libFuzzer (see README.md).
add_executable(image_fuzz ${CMAKE_CURRENT_LIST_DIR}/image_fuzz.cpp)
target_link_libraries(image_fuzz PRIVATE eng_image)
target_link_options(image_fuzz PRIVATE -fsanitize=fuzzer)
