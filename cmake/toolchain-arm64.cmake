# Cross build for 64-bit ARM (the phones' CPU) on Debian with its cross
# toolchain and the :arm64 -dev packages (multiarch). scripts/arm64.sh uses
# it and runs the tests under qemu-user.
#
# Multiarch puts the arm64 libraries in /usr/lib/aarch64-linux-gnu, beside
# the host's, and shares /usr/include; the cross libc lives in
# /usr/aarch64-linux-gnu. CMake searches <prefix>/lib/<arch> first, so with
# the library architecture set the arm64 copies win over the host's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr/lib/aarch64-linux-gnu)
# Programs (javac, the host's tools) come from the host; libraries, headers
# and packages from the root path or from /usr with the arm64 library folder.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config must read only the arm64 .pc files: the host's would hand out
# x86-64 libraries that link nowhere.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# Tests and test discovery run the arm64 executables under user-mode qemu.
# No -L /usr/aarch64-linux-gnu: that prefix holds the cross toolchain's own,
# older libc, under which a program hangs in its first std::thread; without
# it qemu takes the arm64 loader and libc that multiarch installed in /lib,
# the ones the :arm64 libraries were built against.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
