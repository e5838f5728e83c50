# Runs one fuzzer for SECONDS over a fresh copy of its seeds (the seeds stay
# as written; the copy collects what the run finds). Inputs reach MAX_LEN
# bytes, and an input that takes longer than TIMEOUT seconds fails the run.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SEEDS}/ DESTINATION ${WORK})
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=${TIMEOUT} -rss_limit_mb=2048
            -print_final_stats=1 -artifact_prefix=${WORK}-crash- ${WORK}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} found a failing input (exit ${result}); see ${WORK}-crash-*")
endif()
