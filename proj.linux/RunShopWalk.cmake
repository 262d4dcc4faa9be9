# Walks a fresh game to the level choice and buys the gem shop's first pack (60 gems) through the
# real buttons, the sandbox store answering "bought", then closes the shop. The gems are granted
# once: the report holds the level choice's gems (from a run of the same walk stopped before the
# shop) plus 60, with the shop closed, and the store reported one purchase.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
walk_input(before "${PREFIX}")
run_tdgame(--headless --frames 1450 --ads fill=0 --input "${before}" --report)
expect_report("screen=3" "layer=ChooseLayer")
report_value(gems_before k1 50)

walk_input(walk "${PREFIX}" "${SCRIPT}")
run_tdgame(--headless --frames 1700 --ads fill=0 --store bought --input "${walk}" --report)
expect_report("screen=3" "layer=ChooseLayer")
expect_open_layers("GameLevelLayer" "ShopLayer")
report_value(gems k1 50)
math(EXPR expected "${gems_before} + 60")
if(NOT gems EQUAL expected)
  message(FATAL_ERROR "the gems are ${gems} after buying 60 with ${gems_before}")
endif()
string(REGEX MATCHALL "\"id\":\"paysucc\"" purchases "${analytics}")
list(LENGTH purchases count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the store reported ${count} purchases:\n${analytics}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(REMOVE "${before}" "${walk}")
