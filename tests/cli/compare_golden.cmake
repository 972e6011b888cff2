# Compares the text `actual` with the file EXPECTED; on a mismatch writes it
# to ACTUAL beside the build, shows diff -u and fails the test.
function(kv_compare_golden actual)
  file(READ ${EXPECTED} expected)
  if(NOT actual STREQUAL expected)
    file(WRITE ${ACTUAL} "${actual}")
    execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
    message(FATAL_ERROR "output differs from ${EXPECTED}")
  endif()
endfunction()
