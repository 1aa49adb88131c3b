# Each package's own file name (CPack reads this once per generator).
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_ZIP_FILE_NAME})
elseif(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_NSIS_FILE_NAME})
endif()
