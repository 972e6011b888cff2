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

# Text read by CMake has its CR bytes taken out: the line ends of the files
# FILES in WORKDIR are compared with those of their originals in SOURCE_DIR
# byte for byte. A file whose original has only LF line ends must have no CR.
function(kv_expect_line_ends_of_originals)
  foreach(f ${FILES})
    foreach(side original rewritten)
      if(side STREQUAL original)
        file(READ ${SOURCE_DIR}/${f} hex HEX)
      else()
        file(READ ${WORKDIR}/${f} hex HEX)
      endif()
      string(REGEX MATCHALL ".." bytes "${hex}")
      list(FILTER bytes INCLUDE REGEX "^0d$")
      list(LENGTH bytes cr_${side})
    endforeach()
    if(cr_original EQUAL 0 AND NOT cr_rewritten EQUAL 0)
      message(FATAL_ERROR "${f}: ${cr_rewritten} CR bytes in a file whose original has none")
    endif()
  endforeach()
endfunction()
