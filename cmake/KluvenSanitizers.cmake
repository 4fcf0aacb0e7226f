# KLUVEN_SANITIZE (e.g. "address,undefined"): every target, the tests' too, is
# built and linked with those sanitizers, and any report ends the program.
if(KLUVEN_SANITIZE)
  add_compile_options(-fsanitize=${KLUVEN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KLUVEN_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis sees through the sanitizers' checks poorly and
    # reports uninitialised reads that cannot happen.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()
