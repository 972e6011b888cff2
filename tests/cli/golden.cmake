# Runs CLI with ARGS in WORKDIR and compares "exit code + stdout + stderr" with
# EXPECTED; on a mismatch writes ACTUAL beside the build and shows diff -u.
execute_process(COMMAND ${CLI} ${ARGS}
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(actual "exit ${rc}\n${out}${err}")
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${ACTUAL} "${actual}")
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "output differs from ${EXPECTED}")
endif()
