# What keeps a player's folder to one game, and a game from a folder it cannot save in. CASE:
#   holder-removed, holder-renamed - a first game runs on ${WORK} (headless and paced, about to buy
#                the shop's 60-gem pack from the level choice with the walk SHOP, held still with
#                SIGSTOP meanwhile) and its file .folder-lock is removed or renamed, as a player tidying
#                the folder would: a second start that would buy the same pack ends at once with exit
#                status 1 and a message that the folder is in use, changing nothing. The first game then
#                buys its pack, and the next start has every pack paid for (50 gems and 60 a pack).
#   holder-linked - a folder with a pack paid for and not yet granted (the game killed the moment
#                the store had it) whose .folder-lock is a second name of the store's file, of the
#                save or of a file outside the folder: a start ends at once with exit status 1 and a
#                message that the file is not the game's, changing nothing (the file outside neither);
#                once the name is removed, the next start grants the pack.
#   folder-relinked, folder-replaced - a first game runs on ${WORK} (a link to a folder, or the folder
#                itself; about to buy the 60-gem pack, held still meanwhile) when the link is pointed
#                at a copy of the folder, or the folder is renamed and a copy put in its place. A second
#                game starts on ${WORK} and buys the pack. The first game, let go, tells that its folder
#                is no longer the one it holds and takes no payment: each pack paid is in the folder it
#                was bought in, and no pack is paid that is in none.
#   unwritable - the folder cannot be written (its permissions; the super-user runs the game as
#                nobody, whom permissions bind), or it is still to be made in a folder that cannot be
#                written: the start ends at once with exit status 1 and a message that names the folder
#                and tells how to choose another with --writable, changing nothing; once the folder can
#                be written, a start runs on the save as it was. A folder that can be written but not
#                read is refused the same way, with a message that says so.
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
elseif(CASE STREQUAL "holder-linked")
  string(REPLACE "," ";" parts "${PARTS}")
  walk_input(walk ${parts})
  run_tdgame(${options} --frames ${STOP} --input "${walk}" --report)
  expect_gems(50 "before the pack")
  tdgame_run_in_work(killed ${options} --frames ${SHOP_FRAMES} --screen 3 --input "${SHOP}" --kill-at store-bought)
  set(outside "${WORK}-outside.txt")
  file(WRITE "${outside}" "the player's notes\n")
  foreach(target "${WORK}/SandboxStore.txt" "${WORK}/UserDefault.xml" "${outside}")
    file(REMOVE "${WORK}/.folder-lock")
    file(CREATE_LINK "${target}" "${WORK}/.folder-lock")
    run_tdgame_refused("${BUNDLE}" ${options} --frames 30 --report)
    string(FIND "${errors}" "${WORK}/.folder-lock is a second name of another file" told)
    if(told EQUAL -1)
      message(FATAL_ERROR "the start on a .folder-lock linked to ${target} does not say why it is refused: ${errors}")
    endif()
    file(READ "${outside}" notes)
    if(NOT notes STREQUAL "the player's notes\n")
      message(FATAL_ERROR "the start on a .folder-lock linked to ${target} wrote into ${outside}: ${notes}")
    endif()
  endforeach()
  file(REMOVE "${WORK}/.folder-lock" "${outside}" "${walk}")
  run_tdgame_again(${options} --frames 30 --report)
  expect_gems(110 "the pack paid before the kill")
elseif(CASE STREQUAL "folder-relinked" OR CASE STREQUAL "folder-replaced")
  string(REPLACE "," ";" parts "${PARTS}")
  walk_input(walk ${parts})
  run_tdgame(${options} --frames ${STOP} --input "${walk}" --report)
  expect_gems(50 "before the packs")
  # held: the folder the first game locks; other: the folder ${WORK} names once it is changed.
  if(CASE STREQUAL "folder-relinked")
    set(held "${WORK}-one")
    set(other "${WORK}-two")
    file(RENAME "${WORK}" "${held}")
    file(CREATE_LINK "${held}" "${WORK}" SYMBOLIC)
  else()
    set(held "${WORK}-old")
    set(other "${WORK}")
  endif()
  set(first_log "${WORK}-first.log")
  start_holder("${first_log}" "" ${options} --screen 3 --input "${SHOP}" --kill-at purchase-kept)
  macro(fail text)
    execute_process(COMMAND kill -KILL ${first} ERROR_QUIET)
    execute_process(COMMAND kill -KILL ${watcher} ERROR_QUIET)
    message(FATAL_ERROR "${text}")
  endmacro()
  execute_process(COMMAND kill -STOP ${first})
  if(CASE STREQUAL "folder-relinked")
    execute_process(COMMAND cp -a "${held}" "${other}")
    file(REMOVE "${WORK}")
    file(CREATE_LINK "${other}" "${WORK}" SYMBOLIC)
  else()
    file(RENAME "${WORK}" "${held}")
    execute_process(COMMAND cp -a "${held}" "${WORK}")
  endif()

  execute_process(COMMAND "${TDGAME}" ${options} --frames ${SHOP_FRAMES} --screen 3 --input "${SHOP}" --report
                          --bundle "${BUNDLE}" --writable "${WORK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE second_printed ERROR_VARIABLE second_said TIMEOUT 100)
  message("second start: ${result}\n${second_printed}${second_said}")
  execute_process(COMMAND kill -CONT ${first})
  if(NOT result EQUAL 0)
    fail("the second game on the folder ${WORK} now names did not run (it ended with ${result})")
  endif()

  # The first game, let go, comes to its purchase: it is refused, or kept (and the game ends itself).
  set(first_said "")
  foreach(try RANGE 1000)
    file(READ "${first_log}" first_said)
    if(first_said MATCHES "transaction [^ \n]+ for [^ \n]+: (bought|failed)|kill point purchase-kept reached")
      break()
    endif()
    execute_process(COMMAND sleep 0.1)
  endforeach()
  execute_process(COMMAND kill -KILL ${first} ERROR_QUIET)
  execute_process(COMMAND kill -KILL ${watcher} ERROR_QUIET)
  wait_ended(${first})
  file(READ "${first_log}" first_said)
  message("first game:\n${first_said}")
  count_bought(first_bought "${first_said}")
  count_bought(second_bought "${second_printed}${second_said}")
  if(NOT second_bought EQUAL 1)
    message(FATAL_ERROR "the second game bought ${second_bought} packs, not 1")
  endif()
  string(FIND "${first_said}" "the writable folder ${WORK} is no longer the folder this game locked" told)
  if(told EQUAL -1 OR NOT first_said MATCHES "no purchase is taken")
    message(FATAL_ERROR "the first game does not tell that its folder is no longer the one it holds")
  endif()
  if(NOT first_bought EQUAL 0)
    message(FATAL_ERROR "the first game took a payment on a folder that is no longer its own")
  endif()
  # Every pack paid is in the folder it was bought in.
  run_tdgame_again(${options} --frames 30 --report)
  report_value(gems_now k1 50)
  set(now_named "${WORK}")
  set(WORK "${held}")
  run_tdgame_again(${options} --frames 30 --report)
  report_value(gems_held k1 50)
  set(WORK "${now_named}")
  math(EXPR granted "${gems_now} + ${gems_held} - 100")
  math(EXPR paid "60 * (${first_bought} + ${second_bought})")
  if(NOT granted EQUAL paid)
    message(FATAL_ERROR "${paid} gems paid for, ${granted} in the folders (${gems_now} in ${WORK}, ${gems_held} in ${held})")
  endif()
  if(CASE STREQUAL "folder-relinked")
    file(REMOVE "${WORK}")
  endif()
  file(REMOVE_RECURSE "${held}" "${other}")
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
  # Each case: the folder the game is given, the folder whose permissions keep it from writing (or
  # from reading), those permissions, and what the player is told.
  set(read_only OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(write_only OWNER_WRITE OWNER_EXECUTE GROUP_WRITE GROUP_EXECUTE WORLD_WRITE WORLD_EXECUTE)
  string(CONCAT unwritable_told "your progress cannot be saved: the folder @ cannot be written (Permission "
                                "denied). Start the game with --writable and a folder you can write")
  string(CONCAT unreadable_told "your progress cannot be kept: the folder @ can be written but not read "
                                "(Permission denied)")
  set(cases "${WORK}|${WORK}|read_only|unwritable_told" "${WORK}/saves|${WORK}|read_only|unwritable_told"
            "${WORK}|${WORK}|write_only|unreadable_told")
  foreach(case ${cases})
    case_fields("${case}" folder closed permissions message)
    string(REPLACE "@" "${folder}" told "${${message}}")
    write_save(k1=77 k17=105)
    folder_digest(before "${WORK}")
    file(CHMOD "${closed}" PERMISSIONS ${${permissions}})
    execute_process(COMMAND ${as_player} "${game}" --headless --frames 30 --report --bundle "${resources}"
                            --writable "${folder}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE said TIMEOUT 100)
    file(CHMOD "${closed}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                       WORLD_EXECUTE)
    message("start on ${folder}: ${result}\n${printed}${said}")
    if(NOT result STREQUAL refused_status)
      message(FATAL_ERROR "the start on ${folder}, which cannot be written or read, ended with ${result}")
    endif()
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
