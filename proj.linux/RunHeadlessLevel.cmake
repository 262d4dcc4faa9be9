# Runs `tdgame --headless --frames 600 --level 101` on a fresh writable folder and checks that the
# battle of level 101 opened directly (its screen entered, its countdown run to the level start) and
# that the game ended with exit code 0.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
run_tdgame(--headless --frames 600 --level 101)
if(analytics MATCHES "\"id\":\"logolayer\"")
  message(FATAL_ERROR "tdgame went through the logo screen")
endif()
if(NOT analytics MATCHES "\"id\":\"gamelayer_ready\"" OR NOT analytics MATCHES "\"level\":\"level_101\"")
  message(FATAL_ERROR "tdgame did not open and start the battle of level 101")
endif()
file(REMOVE_RECURSE "${WORK}")
