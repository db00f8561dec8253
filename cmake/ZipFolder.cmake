# Zips every file under FOLDER into OUTPUT, entry names relative to FOLDER ("/" separated),
# at build time, when the files are known only once a generator has run:
#   cmake -DFOLDER=<folder> -DOUTPUT=<zip> -P ZipFolder.cmake
file(GLOB_RECURSE files RELATIVE "${FOLDER}" "${FOLDER}/*")
list(SORT files)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf "${OUTPUT}" --format=zip -- ${files}
  WORKING_DIRECTORY "${FOLDER}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Zipping ${FOLDER} failed")
endif()
