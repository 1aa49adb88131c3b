# Strict warnings for every target of ours; errors when asked (CI asks).
function(starcatch_target_setup target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  # Hot loops change speed with their alignment (up to 3x on these machines): pin it, so
  # that benchmarks compare like with like from build to build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -falign-loops=32)
  endif()
  if(STARCATCH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(STARCATCH_FUZZ)
    # Coverage for libFuzzer in every library, not only in the fuzz targets.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(STARCATCH_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
