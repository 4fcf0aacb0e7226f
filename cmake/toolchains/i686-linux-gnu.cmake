# Cross build for i686 Linux with Debian's g++-i686-linux-gnu, run under qemu-i386:
#   cmake -S . -B build/i686 --toolchain cmake/toolchains/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(kluven_gnu_triplet i686-linux-gnu)
set(kluven_debian_arch i386)
set(kluven_library_arch i386-linux-gnu)
set(kluven_qemu qemu-i386)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")

# No compiler flags: the project itself compiles the float and double
# arithmetic of the targets that need it to SSE2 on 32-bit x86
# (cmake/KluvenDoubleEvaluation.cmake), so any i686 toolchain builds it.

# Linked statically: under qemu-i386 7.2 the child of a fork in a dynamically
# linked 32-bit program hangs in the C library, and the process tests fork.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(MPFR_LIBRARY "${KLUVEN_TARGET_ROOT}/usr/lib/${kluven_library_arch}/libmpfr.a" CACHE FILEPATH "")
set(GMP_LIBRARY "${KLUVEN_TARGET_ROOT}/usr/lib/${kluven_library_arch}/libgmp.a" CACHE FILEPATH "")
