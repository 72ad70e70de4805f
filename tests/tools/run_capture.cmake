# Runs zentrova-capture for a test fixture: removes OUT, runs EXE with ARGS
# ("|"-separated), keeps its stderr in OUT.log and fails when it fails.
#   cmake -DEXE=... -DOUT=... "-DARGS=--fps|10|--frames|dir" -P run_capture.cmake
file(REMOVE_RECURSE "${OUT}")
file(REMOVE "${OUT}.log")
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${EXE}" ${args} RESULT_VARIABLE status ERROR_VARIABLE err)
file(WRITE "${OUT}.log" "${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zentrova-capture failed (${status}): ${err}")
endif()
