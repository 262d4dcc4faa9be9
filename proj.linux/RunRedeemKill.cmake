# Plays the walk SCRIPT (a code typed into the redeem dialog) against kelnoserver (KELNOSERVER, on a
# port the system picks, with the channel's audit switch on) and kills the game with SIGKILL the
# moment the server's answer has reached it (tdgame --kill-at redeem-answered): the server has used
# the code up. Then starts the game twice more, without the server, on the saved data the killed
# process left, and checks after each start that the gems are those of a fresh game plus GEMS: the
# accepted code is granted, once. The server, stopped with SIGTERM, ends with exit code 0.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")

run_tdgame(--headless --frames 200 --ads fill=0 --report)
report_value(before k1 50)

include("${CMAKE_CURRENT_LIST_DIR}/KelnoServerRun.cmake")
start_kelnoserver(--audit 1)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TDGAME}" --headless --frames 200000 --ads fill=0 --server "127.0.0.1:${port}"
                        --input "${SCRIPT}" --kill-at redeem-answered --bundle "${BUNDLE}" --writable "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE killed ERROR_VARIABLE errors TIMEOUT 60)
stop_kelnoserver()
message("${killed}")
if(result EQUAL 0 OR NOT killed MATCHES "kill point redeem-answered reached")
  message(FATAL_ERROR "tdgame was not killed when the redeem answer came (it ended with ${result}): ${errors}")
endif()

math(EXPR expected "${before} + ${GEMS}")
expect_gems_on_two_restarts(${expected} kill)
file(REMOVE_RECURSE "${WORK}")
