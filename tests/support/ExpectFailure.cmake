# Runs a scenario script that must fail, and checks that it fails the way its header
# says ("# fails: exit N at line M"), so a typo elsewhere cannot pass for the failure.
# Usage: cmake -DSIM=zarvello-sim -DSCRIPT=file.fail.scn [-DRUNNER=node;flags] -P ExpectFailure.cmake
# (RUNNER: what runs the program, as node runs the browser build's)
file(STRINGS "${SCRIPT}" header REGEX "^# fails: exit [0-9]+ at line [0-9]+$" LIMIT_COUNT 1)
if(NOT header)
  message(FATAL_ERROR "${SCRIPT}: no '# fails: exit N at line M' header")
endif()
string(REGEX REPLACE "^# fails: exit ([0-9]+) at line ([0-9]+)$" "\\1;\\2" want "${header}")
list(GET want 0 code)
list(GET want 1 line)
execute_process(COMMAND ${RUNNER} "${SIM}" --store memory --script "${SCRIPT}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc STREQUAL code)
  message(FATAL_ERROR "${SCRIPT}: exit ${rc}, expected ${code}\n${err}")
endif()
string(FIND "${err}" "${SCRIPT}:${line}:" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SCRIPT}: failed, but not at line ${line}:\n${err}")
endif()
