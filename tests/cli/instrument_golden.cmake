# Copies the files FILES from SOURCE_DIR into a fresh WORKDIR, runs CLI with
# ARGS there and compares "exit code + output + the procedure list + the
# rewritten files" (the work directory shown as <DIR>) with
# EXPECTED; on a mismatch writes ACTUAL and shows diff -u.
include(${CMAKE_CURRENT_LIST_DIR}/compare_golden.cmake)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
foreach(f ${FILES})
  file(COPY ${SOURCE_DIR}/${f} DESTINATION ${WORKDIR})
endforeach()
execute_process(COMMAND ${CLI} ${ARGS}
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(actual "exit ${rc}\n${out}${err}")
if(EXISTS ${WORKDIR}/proflst.asc)
  file(READ ${WORKDIR}/proflst.asc list)
  string(APPEND actual "==== proflst.asc\n${list}")
endif()
foreach(f ${FILES})
  file(READ ${WORKDIR}/${f} text)
  string(APPEND actual "==== ${f}\n${text}")
endforeach()
string(REPLACE "${WORKDIR}" "<DIR>" actual "${actual}")
kv_compare_golden("${actual}")
kv_expect_line_ends_of_originals()
