# Starts tdgame on saves edited outside the game: values outside their ranges (power -3, negative
# balances, 7 stars, a level past the last one, a sound switch of 5). The game must reach the main
# menu, and the level choice, and the values read back held to their ranges.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")

# One power point due by the refill when the level choice opens (where the uptime allows): with
# power -3 the refill's grant left power below zero, which reopened the power dialog without end.
file(READ /proc/uptime uptime)
string(REGEX MATCH "^[0-9]+" uptime "${uptime}")
math(EXPR refill_start "${uptime} - 1000")
if(refill_start LESS 1)
  set(refill_start 1)
endif()
set(edited k18=-3 k28=${refill_start} k1=-50 k42=-7 k21=-2 k23=-1 s101=7 s102=-4 k17=9999 k41=800 k2=5 k36=99)
set(held k18=0 k1=0 k42=0 k21=0 k23=0 s101=3 s102=0 k17=615 k41=513 k2=1 k36=5)

write_save(${edited})
run_tdgame_again(--headless --frames 600 --report)
expect_report(screen=1 ${held})

write_save(${edited})
run_tdgame_again(--headless --frames 300 --screen 3 --report)
expect_report(screen=3)
report_value(power k18 none)
if(NOT power MATCHES "^[0-9]+$")
  message(FATAL_ERROR "power in the level choice is ${power}")
endif()
file(REMOVE_RECURSE "${WORK}")
