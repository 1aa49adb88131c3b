# Run by CPack for each package between staging its files and packing them: portable.txt goes
# into the zip alone (the installed game keeps the player's files in %APPDATA%), and every
# staged file and folder takes the time SOURCE_DATE_EPOCH gives, so that the zip's entries
# hold no build time.
set(stage ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
if(CPACK_GENERATOR STREQUAL "ZIP")
  file(COPY_FILE ${CPACK_STARCATCH_PORTABLE} ${stage}/portable.txt)
endif()
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  set(epoch "${CPACK_STARCATCH_SOURCE_DATE_EPOCH}")
endif()
if(NOT epoch STREQUAL "")
  execute_process(COMMAND find ${stage} -exec touch -h -d @${epoch} {} +
    COMMAND_ERROR_IS_FATAL ANY)
endif()
