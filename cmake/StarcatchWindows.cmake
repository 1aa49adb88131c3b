# The Windows build (scripts/windows.sh, cross-built with mingw-w64): SDL 2 built from Debian's
# source package into the build tree, zlib from Debian's mingw-w64 package, everything linked
# statically so the program file runs on its own.
option(STARCATCH_WINDOWS_TESTS "Build the kit's portable tests for Windows (run under Wine)" OFF)
# The programs at the top of the installed tree, as a Windows program is laid out.
set(CMAKE_INSTALL_BINDIR .)
set(STARCATCH_SDL2_PREFIX "" CACHE PATH "Where scripts/windows.sh installed the static SDL 2")
find_package(SDL2 CONFIG REQUIRED PATHS ${STARCATCH_SDL2_PREFIX} NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
# The kit's SDL host names the desktop's target; on Windows it is the static library.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
# stb_image_write is a shared library on Debian: its one implementation is compiled here.
add_library(starcatch_stb_write STATIC ${PROJECT_SOURCE_DIR}/web/StbImageWrite.cpp)
target_include_directories(starcatch_stb_write SYSTEM PRIVATE ${STB_INCLUDE_DIR})
set(STB_LIBRARY starcatch_stb_write)
# No DLL beside the program: the C and C++ runtimes and winpthreads are linked in.
add_compile_definitions(_USE_MATH_DEFINES) # M_PI in strict C++, as glibc gives it
add_link_options(-static)

# The kit's NameWin.cpp twins are chosen by starcatch_twins() (cmake/StarcatchTwins.cmake);
# what Windows adds besides them is here.
function(starcatch_use_windows_twins)
  # The runner's few POSIX names that mingw-w64 spells otherwise (its descriptors are never
  # inherited, and it has no controlling terminals).
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tools/headless/CHeadlessRunner.cpp
    TARGET_DIRECTORY starcatch_runner PROPERTIES
    COMPILE_OPTIONS "-include;${PROJECT_SOURCE_DIR}/tools/headless/PosixNamesWin.h")
  # Windows' text (UTF-8 inside, wide at the system) for every twin.
  target_sources(starcatch_store PRIVATE ${PROJECT_SOURCE_DIR}/platform/store/CWinText.cpp)
  # The wide command line's arguments (shell32) in UTF-8 (the store's text).
  target_link_libraries(starcatch_loop PRIVATE starcatch_store shell32)
endfunction()
