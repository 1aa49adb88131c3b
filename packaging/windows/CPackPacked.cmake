# Run by CPack after each package is made: the zip packed again in a fixed order with fixed
# times (libarchive keeps the order the files were found in).
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(epoch STREQUAL "")
    set(epoch "${CPACK_STARCATCH_SOURCE_DATE_EPOCH}")
  endif()
  if(epoch STREQUAL "")
    set(epoch 315532800)
  endif()
  foreach(package ${CPACK_PACKAGE_FILES})
    execute_process(COMMAND ${CPACK_STARCATCH_PYTHON} ${CPACK_STARCATCH_NORMALIZE_ZIP} ${package} ${epoch}
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
