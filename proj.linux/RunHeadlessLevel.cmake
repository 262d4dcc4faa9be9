# Runs `tdgame --headless --frames 600 --level 101` on a fresh writable folder and checks that the
# battle of level 101 opened directly (its screen entered, the nail gun's card taken, its countdown
# run to the level start) and that the game ended with exit code 0.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
file(WRITE "${WORK}-input.txt" "# The card of the level's new tower: \"Got it!\".\n300 tap 568 85\n")
run_tdgame(--headless --frames 600 --level 101 --input "${WORK}-input.txt")
file(REMOVE "${WORK}-input.txt")
if(analytics MATCHES "\"id\":\"logolayer\"")
  message(FATAL_ERROR "tdgame went through the logo screen")
endif()
if(NOT analytics MATCHES "\"id\":\"gamelayer_ready\"" OR NOT analytics MATCHES "\"level\":\"level_101\"")
  message(FATAL_ERROR "tdgame did not open and start the battle of level 101")
endif()
file(REMOVE_RECURSE "${WORK}")
