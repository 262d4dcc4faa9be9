# Starts tdgame from a folder of its own with the bundle and the writable folder given relative to
# it: the game plays its music (the copy of the packaged music in the writable folder is found).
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
file(REMOVE_RECURSE "${WORK}")
