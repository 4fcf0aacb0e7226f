# Shared part of the cross toolchain files: a Debian cross compiler, the
# target's test libraries unpacked by tools/ci/cross-sysroot, and qemu-user as the
# emulator through which ctest runs every test program.
#
# The including file sets:
#   kluven_gnu_triplet     the compiler's prefix, e.g. aarch64-linux-gnu
#   kluven_debian_arch     Debian's architecture name, e.g. arm64
#   kluven_library_arch    the multiarch folder of its libraries, e.g. aarch64-linux-gnu
#   kluven_qemu            the qemu-user program, e.g. qemu-aarch64
set(CMAKE_SYSTEM_NAME Linux)

find_program(kluven_cross_compiler ${kluven_gnu_triplet}-g++ NO_CACHE)
if(NOT kluven_cross_compiler)
  message(FATAL_ERROR "${kluven_gnu_triplet}-g++ not found: install the Debian package g++-${kluven_gnu_triplet}")
endif()
find_program(kluven_emulator ${kluven_qemu} NO_CACHE)
if(NOT kluven_emulator)
  message(FATAL_ERROR "${kluven_qemu} not found: install the Debian package qemu-user")
endif()

set(CMAKE_C_COMPILER ${kluven_gnu_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${kluven_cross_compiler})
set(CMAKE_LIBRARY_ARCHITECTURE ${kluven_library_arch})

# The target's GoogleTest, MPFR and GMP: tools/ci/cross-sysroot unpacks them here.
if(NOT KLUVEN_TARGET_ROOT)
  get_filename_component(KLUVEN_TARGET_ROOT "${CMAKE_CURRENT_LIST_DIR}/../../build/sysroot-${kluven_debian_arch}" ABSOLUTE)
endif()
set(KLUVEN_TARGET_ROOT "${KLUVEN_TARGET_ROOT}" CACHE PATH "Unpacked target packages (tools/ci/cross-sysroot)")
set(KLUVEN_TARGET_PACKAGES_HINT
    "run tools/ci/cross-sysroot ${kluven_debian_arch} (it unpacks libgtest-dev:${kluven_debian_arch}, libmpfr-dev:${kluven_debian_arch} and libgmp-dev:${kluven_debian_arch} into ${KLUVEN_TARGET_ROOT})")

set(CMAKE_FIND_ROOT_PATH "${KLUVEN_TARGET_ROOT}" /usr/${kluven_gnu_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's C and C++ run time are the cross compiler's, under /usr/<triplet>;
# MPFR and GMP are in the unpacked packages (the loader looks for GMP, which
# only MPFR needs, in the library path rather than in the test's own).
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${kluven_emulator};-L;/usr/${kluven_gnu_triplet};-E;LD_LIBRARY_PATH=${KLUVEN_TARGET_ROOT}/usr/lib/${kluven_library_arch}")
