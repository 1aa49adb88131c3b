# Platform twins: a kit file NameSUFFIX.cpp beside Name.cpp takes Name.cpp's place in that
# platform's build, so no kit source needs an #if for a platform. Name.cpp is the POSIX side
# (today Linux: docs/PORTING.md lists what it takes from Linux alone) and serves every platform
# without a twin of its own. A new platform is a suffix here and the twins it needs.
set(STARCATCH_PLATFORM_SUFFIXES Win Web Mac)
if(WIN32)
  set(STARCATCH_PLATFORM_SUFFIX Win)
elseif(EMSCRIPTEN)
  set(STARCATCH_PLATFORM_SUFFIX Web)
elseif(APPLE)
  set(STARCATCH_PLATFORM_SUFFIX Mac)
else()
  set(STARCATCH_PLATFORM_SUFFIX "")
endif()

# starcatch_twins(TARGET NAME...): TARGET's sources that may have twins, each NAME a file's name
# without ".cpp"; this platform's twin of each is compiled where there is one.
function(starcatch_twins target)
  foreach(name ${ARGN})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    set(twin ${CMAKE_CURRENT_SOURCE_DIR}/${name}${STARCATCH_PLATFORM_SUFFIX}.cpp)
    if(NOT STARCATCH_PLATFORM_SUFFIX STREQUAL "" AND EXISTS ${twin})
      set(source ${twin})
    elseif(NOT EXISTS ${source})
      message(FATAL_ERROR "${target}: the twin ${name} has no ${name}.cpp to stand for the "
                          "platforms without one")
    endif()
    target_sources(${target} PRIVATE ${source})
    set_property(GLOBAL APPEND PROPERTY STARCATCH_TWIN_FILES ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  endforeach()
endfunction()

# Every file that looks like a twin is named by its library: a twin nobody lists would be left
# out of its platform's build without a word.
function(starcatch_check_twins)
  get_property(named GLOBAL PROPERTY STARCATCH_TWIN_FILES)
  foreach(suffix ${STARCATCH_PLATFORM_SUFFIXES})
    file(GLOB_RECURSE twins ${PROJECT_SOURCE_DIR}/platform/*${suffix}.cpp
         ${PROJECT_SOURCE_DIR}/tools/*${suffix}.cpp)
    foreach(twin ${twins})
      string(REGEX REPLACE "${suffix}\\.cpp$" "" base ${twin})
      get_filename_component(dir ${twin} DIRECTORY)
      # A folder this build makes nothing of (the desktop's host in the browser build).
      get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
      if(NOT targets)
        continue()
      endif()
      if(NOT base IN_LIST named)
        message(FATAL_ERROR "${twin} is a platform twin that no starcatch_twins() names")
      endif()
    endforeach()
  endforeach()
endfunction()
