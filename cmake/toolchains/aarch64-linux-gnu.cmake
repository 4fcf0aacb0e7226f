# Cross build for aarch64 Linux with Debian's g++-aarch64-linux-gnu, run under qemu-aarch64:
#   cmake -S . -B build/aarch64 --toolchain cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(kluven_gnu_triplet aarch64-linux-gnu)
set(kluven_debian_arch arm64)
set(kluven_library_arch aarch64-linux-gnu)
set(kluven_qemu qemu-aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
