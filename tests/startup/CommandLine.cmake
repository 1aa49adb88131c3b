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
  # Keys, display keys, the settings, files and environment.
  foreach(word "usage: starcatch" "F2" "Esc" "F11" "Alt+Plus" "Starcatch.ini" "settings.ini"
               "[Display] Scale" "[Display] PauseOnFocusLoss" "[Replays] Keep"
               "XDG_CONFIG_HOME" "XDG_RUNTIME_DIR" "SDL_VIDEODRIVER")
    string(FIND "${out}" "${word}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${option} does not mention ${word}:\n${out}")
    endif()
  endforeach()
endforeach()
# Anything else is refused with the usage line and exit 2, as the runner refuses it, and no
# game starts.
foreach(line "--bogus" "--startup-error" "--startup-error;x;extra" "--replay" "--replay;"
             "extra" "--replay;a.keys;--startup-error;x")
  execute_process(COMMAND ${GAME} ${line} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^starcatch: [^\n]+\nusage: starcatch [^\n]+\n$")
    message(FATAL_ERROR "${line}: exit ${rc}, standard error \"${err}\"")
  endif()
endforeach()
# A launcher's text reaches the terminal with its control bytes shown, never acted on.
string(ASCII 27 esc)
execute_process(COMMAND ${GAME} --startup-error "red${esc}[31m here" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err STREQUAL "starcatch: red\\x1B[31m here\n")
  message(FATAL_ERROR "--startup-error with an escape: exit ${rc}, standard error \"${err}\"")
endif()
