# Cross build for s390x Linux with Debian's g++-s390x-linux-gnu, run under qemu-s390x:
#   cmake -S . -B build/s390x --toolchain cmake/toolchains/s390x-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(kluven_gnu_triplet s390x-linux-gnu)
set(kluven_debian_arch s390x)
set(kluven_library_arch s390x-linux-gnu)
set(kluven_qemu qemu-s390x)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
