# Included by the scripts that play tdgame against kelnoserver (${KELNOSERVER}), what it prints in
# ${WORK}-server.log. start_kelnoserver(ARGS...) starts it in the background with ARGS on a port the
# system picks and sets `server` (its process id) and `port` in the caller's scope; it fails, the
# server ended, when no port is named within 10 s. stop_kelnoserver() ends it with SIGTERM, fails
# unless it ends with exit code 0 within 30 s, and sets `served` (what it printed).
# expect_redeem_answer_waited_for(SAID) checks a game's log and the server's requests after a game
# ended while a redeem code's answer was on its way.
include("${CMAKE_CURRENT_LIST_DIR}/Background.cmake")
set(server_log "${WORK}-server.log")
set(server_status "${WORK}-server.status")

function(start_kelnoserver)
  start_in_background("${server_log}" "${server_status}" "${KELNOSERVER}" --port 0 ${ARGN})
  wait_for_text(named "${server_log}" "--server 127\\.0\\.0\\.1:[0-9]+" 10)
  if(NOT named)
    # The server this script started, by its id.
    execute_process(COMMAND kill "${started}" ERROR_QUIET)
    message(FATAL_ERROR "kelnoserver did not start")
  endif()
  file(READ "${server_log}" printed)
  string(REGEX MATCH "--server 127\\.0\\.0\\.1:([0-9]+)" found "${printed}")
  set(server "${started}" PARENT_SCOPE)
  set(port "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(stop_kelnoserver)
  execute_process(COMMAND kill "${server}")
  background_status(server_exit "${server_status}" 30)
  file(READ "${server_log}" printed)
  if(server_exit STREQUAL "running")
    message(FATAL_ERROR "kelnoserver did not end on SIGTERM:\n${printed}")
  endif()
  if(NOT server_exit STREQUAL "0")
    message(FATAL_ERROR "kelnoserver ended with ${server_exit}, not 0:\n${printed}")
  endif()
  file(REMOVE "${server_log}" "${server_status}")
  set(served "${printed}" PARENT_SCOPE)
endfunction()

# expect_redeem_answer_waited_for(SAID): the game's log SAID says that it waits for the redeem code's
# answer, and the server (`served`, after stop_kelnoserver) was asked for the code once.
function(expect_redeem_answer_waited_for said)
  if(NOT said MATCHES "waiting up to [0-9]+ s for a redeem code's answer before closing")
    message(FATAL_ERROR "the game did not say that it waits for the redeem code's answer:\n${said}")
  endif()
  string(REGEX MATCHALL "GET /dhvm" asked "${served}")
  list(LENGTH asked requests)
  if(NOT requests EQUAL 1)
    message(FATAL_ERROR "the redeem server was asked ${requests} times, not once:\n${served}")
  endif()
endfunction()
