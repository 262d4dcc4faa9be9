# Included by the scripts that play tdgame: run_tdgame(ARGS...) runs it with the arguments on the
# resource set ${BUNDLE} and a fresh writable folder ${WORK}, fails unless it ends with exit code 0,
# and sets `output` (what it printed) and `analytics` (what the analytics sink wrote; empty when
# nothing) in the caller's scope. run_tdgame_again(ARGS...) does the same on the writable folder as
# the last run left it (a start after a stop). run_tdgame_killed(POINT ARGS...) runs it on a fresh
# writable folder with `--kill-at POINT` and fails unless the process ends at that point by SIGKILL.
function(tdgame_run_in_work expected)
  execute_process(COMMAND "${TDGAME}" ${ARGN} --bundle "${BUNDLE}" --writable "${WORK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE errors TIMEOUT 100)
  message("${printed}")
  if(expected STREQUAL "killed")
    if(result EQUAL 0 OR NOT printed MATCHES "kill point [^ ]+ reached")
      message(FATAL_ERROR "tdgame was not killed at its kill point (it ended with ${result}): ${errors}")
    endif()
  elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "tdgame ended with ${result}: ${errors}")
  endif()
  set(written "")
  if(EXISTS "${WORK}/analytics.jsonl")
    file(READ "${WORK}/analytics.jsonl" written)
  endif()
  set(output "${printed}" PARENT_SCOPE)
  set(analytics "${written}" PARENT_SCOPE)
endfunction()

function(run_tdgame)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  tdgame_run_in_work(exit0 ${ARGN})
  set(output "${output}" PARENT_SCOPE)
  set(analytics "${analytics}" PARENT_SCOPE)
endfunction()

function(run_tdgame_again)
  tdgame_run_in_work(exit0 ${ARGN})
  set(output "${output}" PARENT_SCOPE)
  set(analytics "${analytics}" PARENT_SCOPE)
endfunction()

function(run_tdgame_killed point)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  tdgame_run_in_work(killed --kill-at "${point}" ${ARGN})
  set(output "${output}" PARENT_SCOPE)
  set(analytics "${analytics}" PARENT_SCOPE)
endfunction()

# walk_input(VAR FILE...) writes the walk files one after the other into one input script beside
# ${WORK} and sets VAR to its path.
function(walk_input var)
  set(text "")
  foreach(part_file ${ARGN})
    file(READ "${part_file}" part)
    string(APPEND text "${part}")
  endforeach()
  set(path "${WORK}-walk.txt")
  file(WRITE "${path}" "${text}")
  set(${var} "${path}" PARENT_SCOPE)
endfunction()

# report_value(VAR KEY DEFAULT) sets VAR to KEY's value in the report of the last run (`output`), or
# to DEFAULT when the report has no such line (a value never saved).
function(report_value var key default)
  if("\n${output}" MATCHES "\n${key}=([^\n]*)\n")
    set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${var} "${default}" PARENT_SCOPE)
  endif()
endfunction()

# expect_gems(N WHERE): the report of the last run holds N gems (the save's k1, 50 when never saved).
function(expect_gems gems where)
  report_value(value k1 50)
  if(NOT value EQUAL gems)
    message(FATAL_ERROR "${where}: the player has ${value} gems, not ${gems}:\n${output}")
  endif()
endfunction()

# expect_gems_on_two_restarts(N SINCE): two more starts on what the last run left, without a server,
# each with N gems: what that run was given is granted at the next start, and once.
function(expect_gems_on_two_restarts gems since)
  foreach(start first second)
    run_tdgame_again(--headless --frames 30 --ads fill=0 --report)
    expect_gems(${gems} "the ${start} start since the ${since}")
  endforeach()
endfunction()

# expect_logged(TEXT) fails unless the output of the last run (`output`) says TEXT.
function(expect_logged text)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log does not say \"${text}\":\n${output}")
  endif()
endfunction()

# case_fields(CASE NAME...) sets each NAME to its field of CASE, the fields separated by "|".
function(case_fields case)
  string(REPLACE "|" ";" fields "${case}")
  set(index 0)
  foreach(name ${ARGN})
    list(GET fields ${index} value)
    set(${name} "${value}" PARENT_SCOPE)
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

# record_changes(CHANGE...) sets before_KEY, for each CHANGE "KEY:DEFAULT:DELTA" (DEFAULT being the
# value of a key never saved), to KEY's value in the report of the last run.
function(record_changes)
  foreach(change ${ARGN})
    string(REPLACE ":" ";" fields "${change}")
    list(GET fields 0 key)
    list(GET fields 1 default)
    report_value(value ${key} ${default})
    set(before_${key} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()

# expect_changes(WHERE CHANGE...) fails unless each KEY of the report of the last run differs by
# DELTA ("+60", "-1") from before_KEY (record_changes); WHERE begins the message.
function(expect_changes where)
  foreach(change ${ARGN})
    string(REPLACE ":" ";" fields "${change}")
    list(GET fields 0 key)
    list(GET fields 1 default)
    list(GET fields 2 delta)
    report_value(after ${key} ${default})
    math(EXPR expected "${before_${key}} ${delta}")
    if(NOT after EQUAL expected)
      message(FATAL_ERROR "${where}${key} is ${after}, not ${before_${key}} ${delta}:\n${output}")
    endif()
  endforeach()
endfunction()

# expect_report(LINE...) fails unless the report of the last run (`output`) has each line whole.
function(expect_report)
  foreach(line ${ARGN})
    string(FIND "\n${output}" "\n${line}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the report lacks \"${line}\":\n${output}")
    endif()
  endforeach()
endfunction()

# expect_open_layers(PRESENT ABSENT): fails unless every layer class of the list PRESENT is open in
# the screen (the report's `layers=` line) and none of the list ABSENT is.
function(expect_open_layers present absent)
  report_value(layers layers none)
  string(REPLACE "," ";" open "${layers}")
  foreach(name ${present})
    list(FIND open "${name}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name} is not open: layers=${layers}")
    endif()
  endforeach()
  foreach(name ${absent})
    list(FIND open "${name}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${name} is still open: layers=${layers}")
    endif()
  endforeach()
endfunction()


# write_save(KEY=VALUE...) writes a fresh writable folder ${WORK} whose save holds these values, as
# the game stores them: each value scrambled with the save's key table and every byte written %XX.
function(write_save)
  set(key_table 9 3 27 14 5 31 17 2)
  set(entries "")
  foreach(pair ${ARGN})
    string(FIND "${pair}" "=" equals)
    string(SUBSTRING "${pair}" 0 ${equals} key)
    math(EXPR value_start "${equals} + 1")
    string(SUBSTRING "${pair}" ${value_start} -1 value)
    string(HEX "${value}" hex)
    string(LENGTH "${value}" length)
    set(escaped "")
    if(length GREATER 0)
      math(EXPR last "${length} - 1")
      foreach(i RANGE ${last})
        math(EXPR at "${i} * 2")
        string(SUBSTRING "${hex}" ${at} 2 byte)
        math(EXPR slot "${i} % 8")
        list(GET key_table ${slot} mask)
        math(EXPR scrambled "0x${byte} ^ ${mask}" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${scrambled}" 2 -1 digits)
        string(LENGTH "${digits}" width)
        if(width LESS 2)
          set(digits "0${digits}")
        endif()
        string(TOUPPER "${digits}" digits)
        string(APPEND escaped "%${digits}")
      endforeach()
    endif()
    string(APPEND entries "<entry key=\"${key}\">${escaped}</entry>\n")
  endforeach()
  file(REMOVE_RECURSE "${WORK}")
  file(WRITE "${WORK}/UserDefault.xml"
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n${entries}</userDefaultRoot>\n")
endfunction()

# folder_digest(VAR DIR) sets VAR to the name and SHA-256 of every file below DIR, one a line (empty
# when DIR holds none or does not exist): two digests are equal when nothing in DIR was written.
function(folder_digest var dir)
  set(digest "")
  if(EXISTS "${dir}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*" "${dir}/.*")
    list(REMOVE_DUPLICATES files)
    list(SORT files)
    foreach(name ${files})
      file(SHA256 "${dir}/${name}" hash)
      string(APPEND digest "${name} ${hash}\n")
    endforeach()
  endif()
  set(${var} "${digest}" PARENT_SCOPE)
endfunction()

# run_tdgame_refused(RESOURCES ARGS...) starts tdgame with the resource set RESOURCES on the writable
# folder ${WORK} as it stands, and fails unless it ends at once with exit code 1, a refused start's (a
# crash or a sanitizer's report ends otherwise), and leaves the folder as it found it (no file
# written, none added). Sets `errors` (what it printed on standard error) and `output` in the
# caller's scope.
function(run_tdgame_refused resources)
  folder_digest(before "${WORK}")
  execute_process(COMMAND "${TDGAME}" ${ARGN} --bundle "${resources}" --writable "${WORK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE said TIMEOUT 100)
  message("${printed}${said}")
  if(NOT result EQUAL 1)
    message(FATAL_ERROR "tdgame was not refused (it ended with ${result}, not 1)")
  endif()
  folder_digest(after "${WORK}")
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "the refused start changed ${WORK}:\nbefore:\n${before}after:\n${after}")
  endif()
  set(errors "${said}" PARENT_SCOPE)
  set(output "${printed}" PARENT_SCOPE)
endfunction()

# damaged_package_copy(DIR HOW) writes into DIR a copy of the resource set ${BUNDLE} whose package is
# damaged: HOW "missing" leaves it out, "cut" keeps its first half only (a copy or a download that
# stopped half way), "changed" changes the shop's 60-gem pack to 20 gems in place in the game
# configuration's stored bytes, which still read whole (a table edited by hand or a flipped bit).
function(damaged_package_copy dir how)
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  file(GLOB parts "${BUNDLE}/*")
  foreach(part ${parts})
    get_filename_component(name "${part}" NAME)
    if(NOT name STREQUAL "001.zpk")
      file(COPY "${part}" DESTINATION "${dir}")
    endif()
  endforeach()
  if(how STREQUAL "cut")
    file(SIZE "${BUNDLE}/001.zpk" size)
    math(EXPR half "${size} / 2")
    execute_process(COMMAND head -c ${half} "${BUNDLE}/001.zpk" OUTPUT_FILE "${dir}/001.zpk" RESULT_VARIABLE cut)
    if(NOT cut EQUAL 0)
      message(FATAL_ERROR "the package could not be cut")
    endif()
  elseif(how STREQUAL "changed")
    # The shop's gem amounts (column 7 of Config/GameConfig_ios.csv), stored raw in the package.
    set(amounts "20|40|60|120")
    set(changed "20|40|20|120")
    file(COPY "${BUNDLE}/001.zpk" DESTINATION "${dir}")
    execute_process(COMMAND grep -obaF "${amounts}" "${dir}/001.zpk" OUTPUT_VARIABLE found RESULT_VARIABLE searched)
    string(REGEX MATCHALL "[0-9]+:" offsets "${found}")
    list(LENGTH offsets count)
    if(NOT searched EQUAL 0 OR NOT count EQUAL 1)
      message(FATAL_ERROR "the gem amounts ${amounts} are not stored once in the package: ${found}")
    endif()
    string(REPLACE ":" "" offset "${offsets}")
    file(WRITE "${dir}-changed.txt" "${changed}")
    execute_process(COMMAND dd "if=${dir}-changed.txt" "of=${dir}/001.zpk" bs=1 seek=${offset} conv=notrunc status=none
                    RESULT_VARIABLE written)
    file(REMOVE "${dir}-changed.txt")
    if(NOT written EQUAL 0)
      message(FATAL_ERROR "the gem amounts could not be changed")
    endif()
  elseif(NOT how STREQUAL "missing")
    message(FATAL_ERROR "no such damage: ${how}")
  endif()
endfunction()

# start_holder(LOG AWAIT ARGS...) starts tdgame with ARGS on ${WORK} in the background (killed after
# 100 s at most), what it prints in LOG, and waits until it holds the folder (its process id written in
# .folder-lock) and, unless AWAIT is "", has written ${WORK}/AWAIT (where @PID@ stands for the game's
# process id): at most 60 s on a busy machine. Sets `first` (the game's process id) and `watcher` (the
# time limit's) in the caller's scope; fails, both killed, when the game does not get there.
function(start_holder log await)
  execute_process(COMMAND sh -c "timeout -s KILL 100 \"$0\" \"$@\" >\"${log}\" 2>&1 & echo $!"
                          "${TDGAME}" ${ARGN} --bundle "${BUNDLE}" --writable "${WORK}"
                  OUTPUT_VARIABLE watcher OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(first "")
  set(holder "")
  set(ready FALSE)
  foreach(try RANGE 600)
    if(NOT first)
      execute_process(COMMAND pgrep -P ${watcher} OUTPUT_VARIABLE first OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    if(EXISTS "${WORK}/.folder-lock")
      file(STRINGS "${WORK}/.folder-lock" holder LIMIT_COUNT 1)
    endif()
    string(REPLACE "@PID@" "${first}" awaited "${await}")
    if(first AND holder STREQUAL first AND (await STREQUAL "" OR EXISTS "${WORK}/${awaited}"))
      set(ready TRUE)
      break()
    endif()
    execute_process(COMMAND sleep 0.1)
  endforeach()
  if(NOT ready)
    if(first)
      execute_process(COMMAND kill -KILL ${first} ERROR_QUIET)
    endif()
    execute_process(COMMAND kill -KILL ${watcher} ERROR_QUIET)
    file(READ "${log}" said)
    message(FATAL_ERROR "the first game did not start on ${WORK}: ${said}")
  endif()
  set(first "${first}" PARENT_SCOPE)
  set(watcher "${watcher}" PARENT_SCOPE)
endfunction()

# wait_ended(PID) waits until the process PID has ended: at most 100 s.
function(wait_ended pid)
  foreach(try RANGE 1000)
    execute_process(COMMAND kill -0 ${pid} RESULT_VARIABLE alive ERROR_QUIET)
    if(NOT alive EQUAL 0)
      return()
    endif()
    execute_process(COMMAND sleep 0.1)
  endforeach()
endfunction()
