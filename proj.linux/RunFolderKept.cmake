# What keeps a player's folder to one game, and a game from a folder it cannot save in. CASE:
#   holder-removed, holder-renamed - a first game runs on ${WORK} (headless and paced, about to buy
#                the shop's 60-gem pack from the level choice with the walk SHOP, held still with
#                SIGSTOP meanwhile) and its file .folder-lock is removed or renamed, as a player tidying
#                the folder would: a second start that would buy the same pack ends at once with exit
#                status 1 and a message that the folder is in use, changing nothing. The first game then
#                buys its pack, and the next start has every pack paid for (50 gems and 60 a pack).
#   unwritable - the folder cannot be written (its permissions; the super-user runs the game as
#                nobody, whom permissions bind), or it is still to be made in a folder that cannot be
#                written: the start ends at once with exit status 1 and a message that names the folder
#                and tells how to choose another with --writable, changing nothing; once the folder can
#                be written, a start runs on the save as it was.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
set(options --headless --ads fill=0 --store bought)
set(refused_status 1)

# count_bought(VAR TEXT): how many purchases the sandbox store took in the log TEXT.
function(count_bought var text)
  string(REGEX MATCHALL "transaction [^ \n]+ for [^ \n]+: bought" bought "${text}")
  list(LENGTH bought count)
  set(${var} ${count} PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "holder-removed" OR CASE STREQUAL "holder-renamed")
  string(REPLACE "," ";" parts "${PARTS}")
  walk_input(walk ${parts})
  run_tdgame(${options} --frames ${STOP} --input "${walk}" --report)
  expect_gems(50 "before the packs")
  set(first_log "${WORK}-first.log")
  # The first game, paced, ends itself the moment its pack is kept (or after 100 s at most).
  start_holder("${first_log}" "" ${options} --screen 3 --input "${SHOP}" --kill-at purchase-kept)
  macro(fail text)
    execute_process(COMMAND kill -KILL ${first} ERROR_QUIET)
    execute_process(COMMAND kill -KILL ${watcher} ERROR_QUIET)
    message(FATAL_ERROR "${text}")
  endmacro()
  execute_process(COMMAND kill -STOP ${first})
  if(CASE STREQUAL "holder-removed")
    file(REMOVE "${WORK}/.folder-lock")
  else()
    file(RENAME "${WORK}/.folder-lock" "${WORK}/.folder-lock.old")
  endif()

  folder_digest(before "${WORK}")
  execute_process(COMMAND "${TDGAME}" ${options} --frames ${SHOP_FRAMES} --screen 3 --input "${SHOP}" --report
                          --bundle "${BUNDLE}" --writable "${WORK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE second_printed ERROR_VARIABLE second_said TIMEOUT 100)
  message("second start: ${result}\n${second_printed}${second_said}")
  folder_digest(after "${WORK}")
  execute_process(COMMAND kill -CONT ${first})
  if(NOT result STREQUAL refused_status)
    fail("a second game ran on the folder in use, its .folder-lock ${CASE} (it ended with ${result})")
  endif()
  string(FIND "${second_said}" "the writable folder ${WORK} is in use by another tdgame" named)
  if(named EQUAL -1)
    fail("the second start does not say that the folder is in use: ${second_said}")
  endif()
  if(NOT after STREQUAL before)
    fail("the second start changed the folder:\nbefore:\n${before}after:\n${after}")
  endif()

  # The first game buys its pack and ends itself.
  wait_ended(${first})
  file(READ "${first_log}" first_said)
  message("first game:\n${first_said}")
  if(NOT first_said MATCHES "kill point purchase-kept reached")
    fail("the first game did not keep its pack")
  endif()
  count_bought(first_bought "${first_said}")
  count_bought(second_bought "${second_printed}${second_said}")
  math(EXPR packs "${first_bought} + ${second_bought}")
  math(EXPR gems "50 + 60 * ${packs}")
  run_tdgame_again(${options} --frames 30 --report)
  expect_gems(${gems} "${packs} packs paid for")
  file(REMOVE "${first_log}" "${walk}")
elseif(CASE STREQUAL "unwritable")
  # As the super-user the game runs as nobody; anyone else runs it as themselves. Where nobody cannot
  # reach the game or its resources (a build below a private folder), it runs a copy of them in a
  # temporary folder.
  set(as_player "")
  set(game "${TDGAME}")
  set(resources "${BUNDLE}")
  set(copies "")
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(uid EQUAL 0)
    set(as_player setpriv --reuid=65534 --regid=65534 --clear-groups)
    execute_process(COMMAND ${as_player} sh -c "test -r \"$0/001.zpk\" && test -x \"$1\"" "${BUNDLE}" "${TDGAME}"
                    RESULT_VARIABLE reachable)
    if(NOT reachable EQUAL 0)
      execute_process(COMMAND mktemp -d OUTPUT_VARIABLE copies OUTPUT_STRIP_TRAILING_WHITESPACE)
      file(COPY "${TDGAME}" DESTINATION "${copies}")
      file(COPY "${BUNDLE}/" DESTINATION "${copies}/bundle")
      file(CHMOD_RECURSE "${copies}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
           GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
      get_filename_component(name "${TDGAME}" NAME)
      set(game "${copies}/${name}")
      set(resources "${copies}/bundle")
    endif()
  endif()
  # Each case: the folder the game is given, and the folder whose permissions keep it from writing.
  set(cases "${WORK}|${WORK}" "${WORK}/saves|${WORK}")
  foreach(case ${cases})
    case_fields("${case}" folder closed)
    write_save(k1=77 k17=105)
    folder_digest(before "${WORK}")
    file(CHMOD "${closed}" PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    execute_process(COMMAND ${as_player} "${game}" --headless --frames 30 --report --bundle "${resources}"
                            --writable "${folder}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE said TIMEOUT 100)
    file(CHMOD "${closed}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                       WORLD_EXECUTE)
    message("start on ${folder}: ${result}\n${printed}${said}")
    if(NOT result STREQUAL refused_status)
      message(FATAL_ERROR "the start on ${folder}, which cannot be written, ended with ${result}")
    endif()
    string(CONCAT told "your progress cannot be saved: the folder ${folder} cannot be written (Permission "
                       "denied). Start the game with --writable and a folder you can write")
    string(FIND "${said}" "${told}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the start on ${folder} does not say \"${told}\": ${said}")
    endif()
    if(printed MATCHES "screen=")
      message(FATAL_ERROR "the start on ${folder} ran a game")
    endif()
    folder_digest(after "${WORK}")
    if(NOT after STREQUAL before)
      message(FATAL_ERROR "the refused start changed the folder:\nbefore:\n${before}after:\n${after}")
    endif()
    run_tdgame_again(--headless --frames 30 --report)
    expect_report(k1=77 k17=105)
  endforeach()
  if(copies)
    file(REMOVE_RECURSE "${copies}")
  endif()
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()
file(REMOVE_RECURSE "${WORK}")
