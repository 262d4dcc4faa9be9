# Runs `tdgame --headless --frames 600 --level 101` on a fresh writable folder and checks that the
# battle of level 101 opened directly (its screen entered, its countdown run to the level start) and
# that the game ended with exit code 0.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TDGAME}" --headless --frames 600 --level 101 --bundle "${BUNDLE}" --writable "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 100)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tdgame ended with ${result}: ${errors}")
endif()
if(EXISTS "${WORK}/analytics.jsonl")
  file(READ "${WORK}/analytics.jsonl" analytics)
endif()
if(analytics MATCHES "\"id\":\"logolayer\"")
  message(FATAL_ERROR "tdgame went through the logo screen")
endif()
if(NOT analytics MATCHES "\"id\":\"gamelayer_ready\"" OR NOT analytics MATCHES "\"level\":\"level_101\"")
  message(FATAL_ERROR "tdgame did not open and start the battle of level 101")
endif()
file(REMOVE_RECURSE "${WORK}")
