# Runs `tdgame --headless --frames 600` on a fresh writable folder and checks that it reached the main
# menu and ended with exit code 0.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
run_tdgame(--headless --frames 600)
# The statistics events of the two screens, as the analytics sink wrote them.
if(NOT analytics MATCHES "\"id\":\"logolayer\"" OR NOT analytics MATCHES "\"id\":\"mainlayer\"")
  message(FATAL_ERROR "tdgame did not go from the logo screen to the main menu")
endif()
if(NOT EXISTS "${WORK}/UserDefault.xml")
  message(FATAL_ERROR "tdgame wrote no save data into ${WORK}")
endif()
file(REMOVE_RECURSE "${WORK}")
