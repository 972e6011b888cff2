# Runs CLI with ARGS in WORKDIR and compares "exit code + stdout + stderr" with
# EXPECTED; on a mismatch writes ACTUAL beside the build and shows diff -u.
include(${CMAKE_CURRENT_LIST_DIR}/compare_golden.cmake)
execute_process(COMMAND ${CLI} ${ARGS}
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(actual "exit ${rc}\n${out}${err}")
kv_compare_golden("${actual}")
