# Runs a fuzzer for SECONDS with a fixed seed from the seed folders in SEEDS
# (comma-separated; folders that do not exist are left out), inputs up to
# MAX_LEN bytes. New inputs land in SCRATCH, which starts empty. Fails on any
# crash, hang (10 s per input), leak or memory limit.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
string(REPLACE "," ";" seed_list "${SEEDS}")
set(folders "")
foreach(folder ${seed_list})
  if(IS_DIRECTORY ${folder})
    list(APPEND folders ${folder})
  endif()
endforeach()
if(NOT folders)
  message(FATAL_ERROR "no seed folder exists among ${SEEDS}; build the fuzz_seeds target")
endif()
execute_process(
  COMMAND ${FUZZER} -seed=1 -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024
          -max_len=${MAX_LEN} -dict=${DICT} -print_final_stats=1 -artifact_prefix=${SCRATCH}-crash-
          ${SCRATCH} ${folders}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzzer exited with ${result}; the failing input is ${SCRATCH}-crash-*")
endif()
