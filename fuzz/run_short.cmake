# Runs a fuzzer for SECONDS from the SEEDS folder (and the CORPUS folder when
# it is given and exists) with a fixed seed; new inputs land in SCRATCH,
# which starts empty. Fails on any crash, hang (10 s per input), leak or
# memory limit.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(seed_dirs ${SEEDS})
if(CORPUS AND IS_DIRECTORY "${CORPUS}")
  list(APPEND seed_dirs ${CORPUS})
else()
  message(STATUS "3DS corpus absent: seeding from ${SEEDS} only")
endif()
execute_process(
  COMMAND ${FUZZER} -seed=1 -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024
          -max_len=131072 -dict=${DICT} -print_final_stats=1 -artifact_prefix=${SCRATCH}-crash- ${SCRATCH} ${seed_dirs}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzzer exited with ${result}; the failing input is ${SCRATCH}-crash-*")
endif()
