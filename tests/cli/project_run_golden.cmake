# Copies FILES from SOURCE_DIR into a fresh WORKDIR, runs CLI with ARGS there
# (and then with ARGS2 when given), standard input empty, and compares "exit
# code + output" of each run, the files present, the procedure list, the run
# options and the sources (the work
# directory shown as <DIR>) with EXPECTED, and the sources' line ends with
# those of their originals.
# With LANGUAGE_FILE (e.g. Deutsch.LAN) the runs speak that language: CLI and
# the file are copied into a directory of their own, whose settings name it.
include(${CMAKE_CURRENT_LIST_DIR}/compare_golden.cmake)
file(REMOVE_RECURSE ${WORKDIR})
if(DEFINED LANGUAGE_FILE)
  set(program ${WORKDIR}.program)
  file(REMOVE_RECURSE ${program})
  file(COPY ${CLI} ${LANGUAGE_FILE} DESTINATION ${program}/bin)
  get_filename_component(language ${LANGUAGE_FILE} NAME_WE)
  file(WRITE ${program}/config/Zantrovel64/settings.ini "[Zantrovel64]\nLANGUAGE=${language}\n")
  get_filename_component(cliDir ${CLI} DIRECTORY)
  get_filename_component(cliName ${CLI} NAME)
  set(CLI ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${program}/config KORVANTIS_RUNTIME_DIR=${cliDir}
    ${program}/bin/${cliName})
endif()
file(MAKE_DIRECTORY ${WORKDIR})
foreach(f ${FILES})
  file(COPY ${SOURCE_DIR}/${f} DESTINATION ${WORKDIR})
endforeach()
set(actual "")
foreach(run ARGS ARGS2)
  if(NOT "${${run}}" STREQUAL "")
    execute_process(COMMAND ${CLI} ${${run}}
      WORKING_DIRECTORY ${WORKDIR} INPUT_FILE /dev/null
      OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    string(APPEND actual "exit ${rc}\n${out}${err}")
  endif()
endforeach()
file(GLOB present RELATIVE ${WORKDIR} ${WORKDIR}/*)
list(SORT present)
string(APPEND actual "==== files: ${present}\n")
if(EXISTS ${WORKDIR}/proflst.asc)
  file(READ ${WORKDIR}/proflst.asc list)
  string(APPEND actual "==== proflst.asc\n${list}")
endif()
if(EXISTS ${WORKDIR}/profile.ini)
  file(READ ${WORKDIR}/profile.ini ini)
  string(APPEND actual "==== profile.ini\n${ini}")
endif()
foreach(f ${FILES})
  file(READ ${WORKDIR}/${f} text)
  string(APPEND actual "==== ${f}\n${text}")
endforeach()
string(REPLACE "${WORKDIR}" "<DIR>" actual "${actual}")
kv_compare_golden("${actual}")
kv_expect_line_ends_of_originals()
