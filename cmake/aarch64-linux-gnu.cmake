# Cross build for 64-bit Arm Linux with Debian's aarch64-linux-gnu compilers. The libraries are
# Debian's own :arm64 packages, installed beside the host's (multiarch); programs and tests run
# under qemu-aarch64, so ctest and the test discovery work as on the host.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# pkg-config reads the arm64 packages' files only, never the host's
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# qemu runs the programs with the multiarch libc6:arm64 (/lib/ld-linux-aarch64.so.1) that the
# libraries came with. Not with -L /usr/aarch64-linux-gnu: the cross compiler's own libc there is
# another build, and mixing its loader with the multiarch libc hangs at the first new thread.
find_program(MAPLEDAY_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MAPLEDAY_QEMU_AARCH64})

# programs (pkg-config, the JDK's tools) are the host's; libraries and headers the target's
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
