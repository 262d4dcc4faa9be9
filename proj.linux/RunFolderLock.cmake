# Two games on one player's folder: while a first tdgame runs on ${WORK} (held still with SIGSTOP, so
# that it writes nothing meanwhile), a second start on the same folder ends at once with a message
# that names the first process and exit code 1, and leaves every file of the folder as it
# was. Once the first process is killed with SIGKILL (as a crash or a power cut would end it), the
# folder is free: a third start runs on it, on the player's progress as it was.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
write_save(k1=77 k17=105)
set(first_log "${WORK}-first.log")

# The first game, headless and paced like a window (it runs until it is killed, or for 100 s at most),
# once it holds the folder and has begun to write in it (its statistics of the first screen).
start_holder("${first_log}" analytics.jsonl --headless)
macro(end_first)
  execute_process(COMMAND kill -KILL ${first})
  execute_process(COMMAND kill -KILL ${watcher} ERROR_QUIET)
endmacro()
macro(fail text)
  end_first()
  message(FATAL_ERROR "${text}")
endmacro()

execute_process(COMMAND kill -STOP ${first})

folder_digest(before "${WORK}")
execute_process(COMMAND "${TDGAME}" --headless --frames 120 --report --bundle "${BUNDLE}" --writable "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE said TIMEOUT 100)
message("second start: ${result}\n${printed}${said}")
folder_digest(after "${WORK}")
if(NOT result EQUAL 1)
  fail("a second game ran on the folder in use (it ended with ${result}, not 1)")
endif()
string(FIND "${said}" "the writable folder ${WORK} is in use by another tdgame (process ${first} holds" named)
if(named EQUAL -1)
  fail("the second start does not say that process ${first} uses the folder: ${said}")
endif()
if(printed MATCHES "screen=")
  fail("the second start ran a game")
endif()
if(NOT after STREQUAL before)
  fail("the second start changed the folder:\nbefore:\n${before}after:\n${after}")
endif()

# Killed, the first game leaves the folder free, with what it saved.
end_first()
wait_ended(${first})
run_tdgame_again(--headless --frames 120 --report)
expect_report(k1=77 k17=105)
file(REMOVE_RECURSE "${WORK}")
file(REMOVE "${first_log}")
