# Included by the scripts that play tdgame against kelnoserver (${KELNOSERVER}), what it prints in
# ${WORK}-server.log. start_kelnoserver(ARGS...) starts it in the background with ARGS on a port the
# system picks and sets `server` (its process id) and `port` in the caller's scope; it fails, the
# server ended, when no port is named within 10 s. stop_kelnoserver() ends it with SIGTERM, fails
# unless it ends with exit code 0 within 30 s, and sets `served` (what it printed).
set(server_log "${WORK}-server.log")
set(server_status "${WORK}-server.status")

function(start_kelnoserver)
  file(REMOVE "${server_log}" "${server_status}")
  # The server's parent, a shell in the background, prints the server's process id and writes its
  # exit status to ${server_status} once it ends.
  execute_process(COMMAND sh -c "(\"$0\" --port 0 \"$@\" >\"${server_log}\" 2>&1 </dev/null & echo $!
                                 exec >/dev/null 2>&1; wait $!; code=$?; echo $code >\"${server_status}.part\"
                                 mv \"${server_status}.part\" \"${server_status}\") &"
                                 "${KELNOSERVER}" ${ARGN}
                  OUTPUT_VARIABLE started_id OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(found "")
  foreach(try RANGE 100)
    if(EXISTS "${server_log}")
      file(READ "${server_log}" started)
      if(started MATCHES "--server 127\\.0\\.0\\.1:([0-9]+)")
        set(found "${CMAKE_MATCH_1}")
        break()
      endif()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.1)
  endforeach()
  if(found STREQUAL "")
    # The server this script started, by its id.
    execute_process(COMMAND kill "${started_id}" ERROR_QUIET)
    message(FATAL_ERROR "kelnoserver did not start")
  endif()
  set(server "${started_id}" PARENT_SCOPE)
  set(port "${found}" PARENT_SCOPE)
endfunction()

function(stop_kelnoserver)
  execute_process(COMMAND kill "${server}")
  foreach(try RANGE 300)
    if(EXISTS "${server_status}")
      break()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.1)
  endforeach()
  file(READ "${server_log}" printed)
  if(NOT EXISTS "${server_status}")
    message(FATAL_ERROR "kelnoserver did not end on SIGTERM:\n${printed}")
  endif()
  file(STRINGS "${server_status}" server_exit)
  if(NOT server_exit STREQUAL "0")
    message(FATAL_ERROR "kelnoserver ended with ${server_exit}, not 0:\n${printed}")
  endif()
  file(REMOVE "${server_log}" "${server_status}")
  set(served "${printed}" PARENT_SCOPE)
endfunction()
