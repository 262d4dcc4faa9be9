# Plays a walk (the input files PARTS, comma-separated, one after the other) that ends by getting
# something through the game's own buttons, and checks that it was granted exactly once: the saved
# values of CHANGES ("KEY:DEFAULT:CHANGE,...", DEFAULT being the value of a key never saved) differ by
# CHANGE from a run of the same walk stopped at frame STOP (before the road begins), the screen is
# SCREEN with none of the layers GONE (comma-separated) still open and, when given, every layer of
# OPEN (comma-separated) open, and the analytics event EVENT,
# when given, was reported EVENT_COUNT times (default once). ARGS are tdgame's further options, separated by blanks ("--ads fill=0").
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
string(REPLACE "," ";" parts "${PARTS}")
string(REPLACE "," ";" changes "${CHANGES}")
string(REPLACE "," ";" gone "${GONE}")
string(REPLACE "," ";" open "${OPEN}")
separate_arguments(options UNIX_COMMAND "${ARGS}")

walk_input(walk ${parts})
run_tdgame(--headless --frames ${STOP} ${options} --input "${walk}" --report)
record_changes(${changes})

run_tdgame(--headless --frames ${FRAMES} ${options} --input "${walk}" --report)
expect_report("screen=${SCREEN}")
expect_open_layers("${open}" "${gone}")
expect_changes("" ${changes})
if(DEFINED EVENT)
  if(NOT DEFINED EVENT_COUNT)
    set(EVENT_COUNT 1)
  endif()
  string(REGEX MATCHALL "\"id\":\"${EVENT}\"" events "${analytics}")
  list(LENGTH events count)
  if(NOT count EQUAL EVENT_COUNT)
    message(FATAL_ERROR "\"${EVENT}\" was reported ${count} times:\n${analytics}")
  endif()
endif()
file(REMOVE_RECURSE "${WORK}")
file(REMOVE "${walk}")
