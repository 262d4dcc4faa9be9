# What a purchase leaves on disk, and what the game does when that record is lost, cannot be written
# or cannot be used. Each CASE plays the walk PARTS (a fresh game to the level choice, STOP frames)
# and then buys the shop's 60-gem pack with the walk SHOP (from the level choice opened by
# `--screen 3`, SHOP_FRAMES frames), with the sandbox store answering "bought":
#   ids        - after a first pack, the store's file lost, grown past its bound, written over, or
#                holding the last number an earlier version counted to (and then as the store left
#                it): every later pack is granted (its transaction id is one the game has never seen).
#   unwritable - the store's file, the game's save, or both cannot be written: a payment the store
#                cannot record is not taken (the purchase fails, nothing is delivered later); goods the
#                game cannot save are not shown, and are granted once at the next start that can save.
#   tables     - a purchase paid (the process killed the moment the store took it), then starts whose
#                package has a game configuration that does not read, or one whose pack amount is
#                beyond an int (99999999999, which once wrapped round to 1,215,752,191 gems), each
#                recorded in the package's digest list: the start is refused, nothing is granted or
#                finished, and the next start on the good package grants the 60 gems, once.
# A file's durable write fails, also for the super-user, while a folder stands where its temporary
# copy is written (FILE.tmp).
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
string(REPLACE "," ";" parts "${PARTS}")
set(store_file "${WORK}/SandboxStore.txt")
set(options --headless --ads fill=0 --store bought)

# The store's file holds a purchase not yet finished (YES true) or none.
function(expect_store_holds_purchase yes)
  set(held FALSE)
  if(EXISTS "${store_file}")
    file(READ "${store_file}" text)
    if(text MATCHES "\npurchased ")
      set(held TRUE)
    endif()
  endif()
  if(NOT held STREQUAL yes)
    message(FATAL_ERROR "the store's file holding a purchase is ${held}, not ${yes}")
  endif()
endfunction()

function(buy_pack)
  run_tdgame_again(${options} --frames ${SHOP_FRAMES} --screen 3 --input "${SHOP}" --report)
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(make_unwritable name)
  file(MAKE_DIRECTORY "${WORK}/${name}.tmp")
endfunction()

function(make_writable name)
  file(REMOVE_RECURSE "${WORK}/${name}.tmp")
endfunction()

walk_input(walk ${parts})

if(CASE STREQUAL "ids")
  run_tdgame(${options} --frames ${STOP} --input "${walk}" --report)
  buy_pack()
  expect_gems(110 "the first pack")
  set(gems 110)
  # The last fate: the file as the store left it after reading the last number.
  foreach(fate lost too-large written-over counted-to-the-end left-as-it-was)
    if(fate STREQUAL "left-as-it-was")
      # nothing
    elseif(fate STREQUAL "lost")
      file(REMOVE "${store_file}")
    elseif(fate STREQUAL "too-large")
      string(REPEAT "#" 1100000 filler)
      file(WRITE "${store_file}" "${filler}")
    elseif(fate STREQUAL "written-over")
      file(WRITE "${store_file}" "whatever\n")
    elseif(fate STREQUAL "counted-to-the-end")
      file(WRITE "${store_file}" "next 2000000000\n")
    endif()
    buy_pack()
    math(EXPR gems "${gems} + 60")
    expect_gems(${gems} "a pack bought after the store's file was ${fate}")
  endforeach()
  # The newest granted ids, one per pack.
  report_value(granted k47 "")
  string(REPLACE "," ";" granted "${granted}")
  list(LENGTH granted count)
  if(NOT count EQUAL 6)
    message(FATAL_ERROR "the game keeps ${count} granted transactions, not 6: ${granted}")
  endif()
elseif(CASE STREQUAL "unwritable")
  # Each case: the files that cannot be written, the gems the buying run shows, what its log says, and
  # the gems of the starts after the folder can be written again.
  set(cases
      "SandboxStore.txt|50|the payment cannot be recorded, so it is not taken|50"
      "SandboxStore.txt:UserDefault.xml|50|the payment cannot be recorded, so it is not taken|50"
      "UserDefault.xml|50|it is taken back and owed|110")
  # The walk once; each case starts from what it left.
  run_tdgame(${options} --frames ${STOP} --input "${walk}" --report)
  expect_gems(50 "before the pack")
  set(base "${WORK}-base")
  file(REMOVE_RECURSE "${base}")
  file(COPY "${WORK}/" DESTINATION "${base}")
  foreach(case ${cases})
    case_fields("${case}" blocked shown logged later)
    string(REPLACE ":" ";" blocked "${blocked}")
    file(REMOVE_RECURSE "${WORK}")
    file(COPY "${base}/" DESTINATION "${WORK}")
    foreach(name ${blocked})
      make_unwritable(${name})
    endforeach()
    buy_pack()
    expect_gems(${shown} "with ${blocked} not writable")
    expect_logged("${logged}")
    if(later EQUAL 50)
      expect_store_holds_purchase(FALSE)
    else()
      expect_store_holds_purchase(TRUE)
    endif()
    foreach(name ${blocked})
      make_writable(${name})
    endforeach()
    foreach(start first second)
      run_tdgame_again(${options} --frames 30 --report)
      expect_gems(${later} "the ${start} start after ${blocked} could be written again")
    endforeach()
    expect_store_holds_purchase(FALSE)
  endforeach()
  file(REMOVE_RECURSE "${base}")
elseif(CASE STREQUAL "tables")
  set(damaged "${WORK}-bundle")
  # The game configuration replaced by bytes that are no table, or with the pack's amount beyond an int.
  string(ASCII 1 2 127 control)
  file(WRITE "${WORK}-garbage.csv" "${control} not a table,at all\n${control},garbage\n")
  execute_process(COMMAND "${ZPACK}" cat "${BUNDLE}/001.zpk" Config/GameConfig_ios.csv OUTPUT_VARIABLE config
                  RESULT_VARIABLE read)
  string(REPLACE "20|40|60|120" "20|40|99999999999|120" beyond "${config}")
  if(NOT read EQUAL 0 OR beyond STREQUAL config)
    message(FATAL_ERROR "the game configuration's pack amounts 20|40|60|120 are not found: ${config}")
  endif()
  file(WRITE "${WORK}-beyond.csv" "${beyond}")
  run_tdgame(${options} --frames ${STOP} --input "${walk}" --report)
  # On the folder the walk left (run_tdgame_killed would start a fresh one).
  tdgame_run_in_work(killed --kill-at store-bought ${options} --frames ${SHOP_FRAMES} --screen 3 --input "${SHOP}")
  set(good "${BUNDLE}")
  foreach(table garbage beyond)
    set(BUNDLE "${good}")
    file(REMOVE_RECURSE "${damaged}")
    file(COPY "${BUNDLE}/" DESTINATION "${damaged}")
    execute_process(COMMAND "${ZPACK}" add "${damaged}/001.zpk" Config/GameConfig_ios.csv "${WORK}-${table}.csv"
                    RESULT_VARIABLE added)
    if(NOT added EQUAL 0)
      message(FATAL_ERROR "zpack could not replace the game configuration")
    endif()
    # Its first row's prices and amounts are not whole numbers in their ranges: the start is refused
    # before anything of the player's is read or written, naming the table and its line.
    run_tdgame_refused("${damaged}" ${options} --frames 30 --report)
    string(FIND "${errors}" "Config/GameConfig_ios.csv line 2: column" named)
    if(named EQUAL -1)
      message(FATAL_ERROR "the refused start on the ${table} game configuration does not name its row: ${errors}")
    endif()
    expect_store_holds_purchase(TRUE)
  endforeach()
  set(BUNDLE "${good}")
  foreach(start first second)
    run_tdgame_again(${options} --frames 30 --report)
    expect_gems(110 "the ${start} start on the good package")
  endforeach()
  expect_store_holds_purchase(FALSE)
  file(REMOVE_RECURSE "${damaged}")
  file(REMOVE "${WORK}-garbage.csv" "${WORK}-beyond.csv")
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(REMOVE "${walk}")
