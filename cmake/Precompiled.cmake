# Precompiled headers: most of a source's compile time goes to the standard library's and SDL's headers, which a
# target then parses once instead of once a source. For the program's libraries they are on by default in the
# sanitizer and fuzz builds; the optimised build leaves them off there, because a precompiled header lies in its
# build folder and its path would differ in every compile command, so that the compiler cache could no longer
# share the optimised objects with the engine built inside another project (tests/programs/embed).
if(KX1_SANITIZE OR KX1_FUZZ)
  set(_kx1_pch_default ON)
else()
  set(_kx1_pch_default OFF)
endif()
option(KX1_PRECOMPILED_HEADERS "Precompile the common headers of each target" ${_kx1_pch_default})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The compiler cache takes a precompiled header only when the preprocessor names it.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endif()

# kx1_precompile(target [header]): the target's C++ sources start with the header (cmake/pch/Standard.h by
# default). The program's layer libraries follow KX1_PRECOMPILED_HEADERS; the test kit, the sample game's
# generator, the tests and the benchmarks (TEST_SIDE), which the embedded build does not compile, always
# precompile.
function(kx1_precompile target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TEST_SIDE" "HEADER" "")
  if(NOT KX1_PRECOMPILED_HEADERS AND NOT arg_TEST_SIDE)
    return()
  endif()
  set(header ${PROJECT_SOURCE_DIR}/cmake/pch/Standard.h)
  if(arg_HEADER)
    set(header ${arg_HEADER})
  endif()
  target_precompile_headers(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${header}>)
endfunction()
