# starcatch --help and --version answer on standard output and exit 0 without opening a
# window (there is no display here: starting the game would exit 1).
set(ENV{DISPLAY} "")
set(ENV{WAYLAND_DISPLAY} "")
execute_process(COMMAND ${GAME} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "starcatch ${VERSION}\n")
  message(FATAL_ERROR "--version: exit ${rc}, printed \"${out}\" (${err})")
endif()
foreach(option --help -h)
  execute_process(COMMAND ${GAME} ${option} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${option}: exit ${rc}, standard error \"${err}\"")
  endif()
  # Keys, display keys, files and environment.
  foreach(word "usage: starcatch" "F2" "Esc" "F11" "Alt+Plus" "Starcatch.ini" "settings.ini"
               "XDG_CONFIG_HOME" "XDG_RUNTIME_DIR" "SDL_VIDEODRIVER")
    string(FIND "${out}" "${word}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${option} does not mention ${word}:\n${out}")
    endif()
  endforeach()
endforeach()
# Anything else is still ignored, as the game always did: here it goes on to start and finds
# no display.
execute_process(COMMAND ${GAME} --bogus RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot open a window")
  message(FATAL_ERROR "--bogus: exit ${rc}, standard error \"${err}\"")
endif()
