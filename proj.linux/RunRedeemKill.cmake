# Plays the walk SCRIPT (a code typed into the redeem dialog) against kelnoserver (KELNOSERVER, on a
# port the system picks, with the channel's audit switch on) and kills the game with SIGKILL the
# moment the server's answer has reached it (tdgame --kill-at redeem-answered): the server has used
# the code up. Then starts the game twice more, without the server, on the saved data the killed
# process left, and checks after each start that the gems are those of a fresh game plus GEMS: the
# accepted code is granted, once. The server, stopped with SIGTERM, ends with exit code 0.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")

run_tdgame(--headless --frames 200 --ads fill=0 --report)
report_value(before k1 50)

set(log "${WORK}-server.log")
set(status "${WORK}-server.status")
file(REMOVE "${log}" "${status}")
# The server's parent, a shell in the background, prints the server's process id and writes its exit
# status to ${status} once it ends.
execute_process(COMMAND sh -c "(\"$0\" --port 0 --audit 1 >\"$1\" 2>&1 </dev/null & echo $!; exec >/dev/null 2>&1
                               wait $!; code=$?; echo $code >\"$2.part\"; mv \"$2.part\" \"$2\") &"
                               "${KELNOSERVER}" "${log}" "${status}"
                OUTPUT_VARIABLE server OUTPUT_STRIP_TRAILING_WHITESPACE)
set(port "")
foreach(try RANGE 100)
  if(EXISTS "${log}")
    file(READ "${log}" started)
    if(started MATCHES "--server 127\\.0\\.0\\.1:([0-9]+)")
      set(port "${CMAKE_MATCH_1}")
      break()
    endif()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.1)
endforeach()

set(killed "")
if(NOT port STREQUAL "")
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  execute_process(COMMAND "${TDGAME}" --headless --frames 200000 --ads fill=0 --server "127.0.0.1:${port}"
                          --input "${SCRIPT}" --kill-at redeem-answered --bundle "${BUNDLE}" --writable "${WORK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE errors TIMEOUT 60)
  set(killed "${printed}")
endif()
# The server this script started, by its id.
execute_process(COMMAND kill "${server}")
if(port STREQUAL "")
  message(FATAL_ERROR "kelnoserver did not start")
endif()
foreach(try RANGE 300)
  if(EXISTS "${status}")
    break()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.1)
endforeach()
file(READ "${log}" served)
if(NOT EXISTS "${status}")
  message(FATAL_ERROR "kelnoserver did not end on SIGTERM:\n${served}")
endif()
file(STRINGS "${status}" server_exit)
if(NOT server_exit STREQUAL "0")
  message(FATAL_ERROR "kelnoserver ended with ${server_exit}, not 0:\n${served}")
endif()
message("${killed}")
if(result EQUAL 0 OR NOT killed MATCHES "kill point redeem-answered reached")
  message(FATAL_ERROR "tdgame was not killed when the redeem answer came (it ended with ${result}): ${errors}")
endif()

foreach(start first second)
  run_tdgame_again(--headless --frames 30 --ads fill=0 --report)
  report_value(after k1 50)
  math(EXPR expected "${before} + ${GEMS}")
  if(NOT after EQUAL expected)
    message(FATAL_ERROR "after the ${start} start since the kill, k1 is ${after}, not ${expected}:\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(REMOVE "${log}" "${status}")
