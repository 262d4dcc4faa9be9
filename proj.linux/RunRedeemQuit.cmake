# Plays the walk SCRIPT (a code typed into the redeem dialog) against kelnoserver (KELNOSERVER, with the
# channel's audit switch on) answering redeem codes DELAY milliseconds late, and ends the game while the
# accepted code's answer is on its way (the server has used the code up): FRAMES frames in, or, with
# BACK set, by the back key at frame BACK on the main menu under the dialog. The game says that it waits
# for the answer and ends with exit code 0 once the code's receipt is kept. Then starts the game twice
# more, without the server, on what it left, and checks after each start that the gems are those of a
# fresh game plus GEMS: the accepted code is granted, once.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/KelnoServerRun.cmake")

run_tdgame(--headless --frames 200 --ads fill=0 --report)
report_value(before k1 50)

set(walk "${SCRIPT}")
if(DEFINED BACK)
  file(READ "${SCRIPT}" steps)
  set(walk "${WORK}-walk.txt")
  file(WRITE "${walk}" "${steps}${BACK} key back\n")
endif()
start_kelnoserver(--audit 1 --redeem-delay ${DELAY})
run_tdgame(--headless --frames ${FRAMES} --ads fill=0 --server "127.0.0.1:${port}" --input "${walk}")
stop_kelnoserver()
expect_redeem_answer_waited_for("${output}")

math(EXPR expected "${before} + ${GEMS}")
expect_gems_on_two_restarts(${expected} quit)
file(REMOVE_RECURSE "${WORK}")
file(REMOVE "${WORK}-walk.txt")
