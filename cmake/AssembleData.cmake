# cmake -DSOURCE=data -DDEST=build/install -P AssembleData.cmake
# The game reads Windows-1252 bytes; data/ is written in UTF-8.
find_program(ICONV iconv REQUIRED)
file(MAKE_DIRECTORY ${DEST})
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(rel IN LISTS files)
  if(rel STREQUAL "CMakeLists.txt")
    continue()
  endif()
  get_filename_component(dir ${DEST}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${ICONV} -f UTF-8 -t WINDOWS-1252 ${SOURCE}/${rel}
                  OUTPUT_FILE ${DEST}/${rel}.tmp RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE ${DEST}/${rel}.tmp)
    message(FATAL_ERROR "data/${rel}: not convertible from UTF-8 to Windows-1252: ${err}")
  endif()
  file(RENAME ${DEST}/${rel}.tmp ${DEST}/${rel})
endforeach()
