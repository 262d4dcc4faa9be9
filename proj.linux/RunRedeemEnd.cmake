# Plays the walk SCRIPT (a code typed into the redeem dialog) in a game without a frame limit, paced
# as a player's, against kelnoserver (KELNOSERVER, with the channel's audit switch on) answering redeem
# codes DELAY milliseconds late, and ends it the moment the code's request has reached the server
# (which has used the code up), while the answer is on its way. VIEW is where the game shows:
# "headless", "window" (SDL's offscreen driver: a window without a display) or "xvfb" (a window on an
# X server of the test's own). END is how it ends: a signal's name (HUP, TERM, INT) sent to the game,
# or "display" (the X server killed).
# The game says what ended it and that it waits for the answer, then ends once the code's receipt is
# kept: by the signal (a shell's status 128 + its number), or with exit code 1 without its display.
# Two more starts, without the server, then find the gems of a fresh game plus GEMS: the code is
# granted, once. With AGAIN set (a signal's name), that signal is sent too once the game waits: a
# second SIGINT or SIGTERM after one of them ends it at once, by that signal, without its closing
# report, and the code is granted at most once; a SIGHUP, or either after a first SIGHUP, is logged
# and the game closes as with the first alone. With HOLD set (a frame), the main thread is held for good
# from that frame on (--hold-at): the game's end still comes, after the answer and the main thread's
# closing time, without the closing the main thread would do (no closing report).
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/KelnoServerRun.cmake")

run_tdgame(--headless --frames 200 --ads fill=0 --report)
report_value(before k1 50)

set(hold_args "")
if(DEFINED HOLD)
  set(hold_args --hold-at ${HOLD})
endif()
set(view_args --headless)
if(VIEW STREQUAL "window")
  set(view_args "")
  set(ENV{SDL_VIDEODRIVER} offscreen)
elseif(VIEW STREQUAL "xvfb")
  # An X server of this test's own, on a display number it picks and names. Servers that start at once
  # may pick the same number: the one that then cannot serve it ends, and another is started.
  set(xvfb_log "${WORK}-xvfb.log")
  foreach(attempt RANGE 1 5)
    start_in_background("${xvfb_log}" "${WORK}-xvfb.status" Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x800x24)
    set(xvfb_id "${started}")
    wait_for_text(named "${xvfb_log}" "(^|\n)[0-9]+\n" 20)
    file(READ "${xvfb_log}" printed)
    if(named AND printed MATCHES "(^|\n)([0-9]+)\n" AND NOT EXISTS "${WORK}-xvfb.status")
      break()
    endif()
    execute_process(COMMAND kill "${xvfb_id}" ERROR_QUIET)
  endforeach()
  if(NOT named OR NOT printed MATCHES "(^|\n)([0-9]+)\n" OR EXISTS "${WORK}-xvfb.status")
    message(FATAL_ERROR "Xvfb did not start:\n${printed}")
  endif()
  set(ENV{DISPLAY} ":${CMAKE_MATCH_2}")
  set(ENV{SDL_VIDEODRIVER} x11)
  set(ENV{GDK_BACKEND} x11)
  set(ENV{NO_AT_BRIDGE} 1)
  set(view_args "")
endif()

# give_up(TEXT): ends what this script started (the game by SIGKILL) and fails with TEXT.
function(give_up text)
  execute_process(COMMAND kill -KILL "${game}" ERROR_QUIET)
  if(VIEW STREQUAL "xvfb")
    execute_process(COMMAND kill "${xvfb_id}" ERROR_QUIET)
  endif()
  execute_process(COMMAND kill "${server}" ERROR_QUIET)
  file(READ "${game_log}" said)
  message(FATAL_ERROR "${text}:\n${said}")
endfunction()

start_kelnoserver(--audit 1 --redeem-delay ${DELAY})
set(game_log "${WORK}-game.log")
set(game_status "${WORK}-game.status")
start_in_background("${game_log}" "${game_status}" "${TDGAME}" ${view_args} ${hold_args} --ads fill=0 --report
                    --server "127.0.0.1:${port}" --input "${SCRIPT}" --bundle "${BUNDLE}" --writable "${WORK}")
set(game "${started}")

# The end, sent as the request reaches the server (it prints the request as it comes).
wait_for_text(asked "${server_log}" "GET /dhvm" 60)
if(NOT asked)
  give_up("the game did not send the redeem code")
endif()
if(END STREQUAL "display")
  execute_process(COMMAND kill "${xvfb_id}")
  set(expected_status 1)
  set(expected_said "the display [^ ]+ is gone")
else()
  execute_process(COMMAND kill -${END} "${game}")
  set(numbers HUP:1 INT:2 TERM:15)
  list(FILTER numbers INCLUDE REGEX "^${END}:")
  string(REGEX REPLACE "^.*:" "" number "${numbers}")
  math(EXPR expected_status "128 + ${number}")
  set(expected_said "SIG${END}: the game closes as when its window is closed")
endif()
set(insisted FALSE)
if(DEFINED AGAIN)
  wait_for_text(waiting "${game_log}" "waiting up to [0-9]+ s for a redeem code's answer" 20)
  execute_process(COMMAND kill -${AGAIN} "${game}")
  if(NOT waiting)
    give_up("the game did not wait for the answer: the SIG${AGAIN} came after it")
  endif()
  if(END MATCHES "^(INT|TERM)$" AND AGAIN MATCHES "^(INT|TERM)$")
    set(insisted TRUE)
  endif()
endif()

background_status(status "${game_status}" 40)
if(status STREQUAL "running")
  give_up("the game did not end")
endif()
stop_kelnoserver()
if(VIEW STREQUAL "xvfb" AND NOT END STREQUAL "display")
  execute_process(COMMAND kill "${xvfb_id}" ERROR_QUIET)
endif()
file(READ "${game_log}" said)
message("${said}")
if(NOT status EQUAL expected_status)
  message(FATAL_ERROR "the game ended with ${status}, not ${expected_status}")
endif()
if(NOT said MATCHES "${expected_said}")
  message(FATAL_ERROR "the game's log does not say what ended it (${expected_said})")
endif()
# The log's last line names the status the game ended with (a second SIGINT or SIGTERM ends it at once).
if(NOT DEFINED AGAIN OR NOT END MATCHES "^(INT|TERM)$" OR NOT AGAIN MATCHES "^(INT|TERM)$")
  if(expected_status GREATER 128)
    set(last_line "the game ends by SIG[A-Z]+ \\(exit status ${expected_status}\\)")
  else()
    set(last_line "the game ends with exit code ${expected_status}")
  endif()
  if(NOT said MATCHES "${last_line}\n$")
    message(FATAL_ERROR "the log's last line does not name the status ${expected_status}")
  endif()
endif()
expect_redeem_answer_waited_for("${said}")

math(EXPR granted "${before} + ${GEMS}")
if(insisted)
  if(NOT said MATCHES "SIG${AGAIN} again: the game ends at once" OR said MATCHES "\nscreen=")
    message(FATAL_ERROR "the SIG${AGAIN} after SIG${END} did not end the game at once")
  endif()
  # The receipt may not have been kept: the code is then lost, but never granted twice.
  run_tdgame_again(--headless --frames 30 --ads fill=0 --report)
  report_value(gems k1 50)
  if(NOT gems EQUAL before AND NOT gems EQUAL granted)
    message(FATAL_ERROR "the player has ${gems} gems, neither ${before} nor ${granted}")
  endif()
  expect_gems_on_two_restarts(${gems} "first restart")
else()
  if(DEFINED AGAIN AND NOT said MATCHES "SIG${AGAIN}: the game is already closing")
    message(FATAL_ERROR "the game did not say that the SIG${AGAIN} came as it closed")
  endif()
  if(DEFINED HOLD)
    if(NOT said MATCHES "the main thread is held for good" OR
       NOT said MATCHES "the game has not closed within 5 s of the end of its wait" OR said MATCHES "\nscreen=")
      message(FATAL_ERROR "the game did not end without its held main thread")
    endif()
  elseif(NOT said MATCHES "\nscreen=")
    message(FATAL_ERROR "the game did not close the usual way (no closing report)")
  endif()
  expect_gems_on_two_restarts(${granted} "end by ${END}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(REMOVE "${game_log}" "${game_status}" "${WORK}-xvfb.log" "${WORK}-xvfb.status")
