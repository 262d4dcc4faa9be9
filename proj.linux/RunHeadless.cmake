# Runs `tdgame --headless --frames 600` on a fresh writable folder and checks that it reached the main
# menu and ended with exit code 0.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TDGAME}" --headless --frames 600 --bundle "${BUNDLE}" --writable "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 100)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tdgame ended with ${result}: ${errors}")
endif()
# The statistics events of the two screens, as the analytics sink wrote them.
if(EXISTS "${WORK}/analytics.jsonl")
  file(READ "${WORK}/analytics.jsonl" analytics)
endif()
if(NOT analytics MATCHES "\"id\":\"logolayer\"" OR NOT analytics MATCHES "\"id\":\"mainlayer\"")
  message(FATAL_ERROR "tdgame did not go from the logo screen to the main menu")
endif()
if(NOT EXISTS "${WORK}/UserDefault.xml")
  message(FATAL_ERROR "tdgame wrote no save data into ${WORK}")
endif()
file(REMOVE_RECURSE "${WORK}")
