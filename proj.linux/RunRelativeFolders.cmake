# Starts tdgame from a folder of its own with the bundle and the writable folder given relative to
# it: the game plays its music (the copy of the packaged music in the writable folder is found).
# Then without a writable folder, from two folders: a relative XDG_DATA_HOME names no folder.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(RELATIVE_PATH bundle "${WORK}" "${BUNDLE}")
execute_process(COMMAND "${TDGAME}" --headless --frames 300 --bundle "${bundle}" --writable saves
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE errors
                TIMEOUT 100)
message("${printed}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tdgame ended with ${result}: ${errors}")
endif()
if("${printed}${errors}" MATCHES "(music|sound)[^\n]*not found")
  message(FATAL_ERROR "a sound was not found: ${CMAKE_MATCH_0}")
endif()
if(NOT EXISTS "${WORK}/saves/UserDefault.xml")
  message(FATAL_ERROR "the save is not in the writable folder given")
endif()

# Without --writable, a relative XDG_DATA_HOME is ignored (it would name another folder from each
# working folder): started from two folders, the game keeps one folder, below HOME.
foreach(from first second)
  file(MAKE_DIRECTORY "${WORK}/${from}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "HOME=${WORK}/home" XDG_DATA_HOME=data
                          "${TDGAME}" --headless --frames 30 --bundle "${BUNDLE}"
                  WORKING_DIRECTORY "${WORK}/${from}" RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors
                  TIMEOUT 100)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tdgame started from ${from} ended with ${result}: ${errors}")
  endif()
  if(EXISTS "${WORK}/${from}/data")
    message(FATAL_ERROR "the game took the relative XDG_DATA_HOME from ${WORK}/${from}")
  endif()
endforeach()
if(NOT EXISTS "${WORK}/home/.local/share/tdgame/UserDefault.xml")
  message(FATAL_ERROR "the save is not below HOME in .local/share/tdgame")
endif()
file(REMOVE_RECURSE "${WORK}")
