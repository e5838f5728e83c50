# Runs one fuzzer for SECONDS over a fresh copy of its seeds (the seeds stay
# as written; the copy collects what the run finds). Inputs reach 16 KB so
# buffers beyond the largest frame and images with long FIR blocks are tried.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SEEDS}/ DESTINATION ${WORK})
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=16384 -timeout=10 -rss_limit_mb=2048
            -print_final_stats=1 -artifact_prefix=${WORK}-crash- ${WORK}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} found a failing input (exit ${result}); see ${WORK}-crash-*")
endif()
