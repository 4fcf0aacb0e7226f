# Writes OUT: the SHA-256 of the 48-bit real's code (every source and header
# of platform/real48 but its tests, by name and contents), for the build's
# identity in kluven_verify's ledger.
#   cmake -DROOT=platform/real48 -DOUT=file -P maths_fingerprint.cmake
file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.cpp" "${ROOT}/*.hpp" "${ROOT}/*.inc")
list(FILTER sources EXCLUDE REGEX "^tests/")
list(SORT sources)
set(all "")
foreach(source IN LISTS sources)
  file(SHA256 "${ROOT}/${source}" hash)
  string(APPEND all "${source} ${hash}\n")
endforeach()
string(SHA256 code_hash "${all}")
string(SUBSTRING "${code_hash}" 0 16 code_hash)
set(text "// Made by maths_fingerprint.cmake: the hash of the 48-bit real's code.\n#define KLUVEN_MATHS_CODE_HASH \"${code_hash}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
