# What the preferences store has to say reaches the player: one line on standard error and a
# toast (a `toast` trace entry, which the window shows), for a damaged store moved aside and
# for writes that a full disk refuses (said once, however many writes fail).
set(work ${WORK}/store-notices)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/data)

# The lines of `text` that match `pattern` (semicolons set aside: CMake reads them as list breaks).
function(count_lines text pattern out)
  string(REPLACE ";" "," text "${text}")
  string(REGEX MATCHALL "[^\n]*${pattern}[^\n]*" found "${text}")
  list(LENGTH found n)
  set(${out} ${n} PARENT_SCOPE)
endfunction()

# A damaged store.
file(WRITE ${work}/data/prefs.sqlite "Coins=100\nMode=one\n")
file(WRITE ${work}/plain.scn "start\nframes 2\n")
execute_process(COMMAND ${EXE} run --data ${work}/data --trace ${work}/damaged.jsonl ${work}/plain.scn
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${work}/damaged.jsonl trace)
count_lines("${err}" "moved it to" said)
count_lines("${trace}" "\"kind\":\"toast\".*moved it to" toasts)
if(NOT rc EQUAL 0 OR NOT said EQUAL 1 OR NOT toasts EQUAL 1)
  message(FATAL_ERROR "damaged store: exit ${rc}, ${said} lines on stderr, ${toasts} toasts; wanted 0, 1, 1\n${err}")
endif()

# A disk that fills during play.
find_program(BASH bash)
if(BASH)
  string(REPEAT "b" 30000 big)
  file(WRITE ${work}/full.scn "start\nprefs int Coins 5\nframes 1\n")
  foreach(i RANGE 1 6)
    file(APPEND ${work}/full.scn "prefs string Big${i} \"${big}\"\nframes 1\n")
  endforeach()
  file(APPEND ${work}/full.scn "expect prefs Coins == 5\n")
  execute_process(COMMAND ${BASH} -c "trap '' XFSZ && ulimit -f 64 && exec \"$@\"" sh ${EXE} run --data ${work}/data
                          --trace ${work}/full.jsonl ${work}/full.scn
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ ${work}/full.jsonl trace)
  count_lines("${err}" "could not save" said)
  count_lines("${trace}" "\"kind\":\"toast\".*could not save" toasts)
  if(NOT rc EQUAL 0 OR NOT said EQUAL 1 OR NOT toasts EQUAL 1)
    message(FATAL_ERROR "full disk: exit ${rc}, ${said} lines on stderr, ${toasts} toasts; wanted 0, 1, 1\n${err}")
  endif()
  execute_process(COMMAND ${EXE} prefs --data ${work}/data get Coins OUTPUT_VARIABLE out)
  if(NOT out MATCHES "int 5")
    message(FATAL_ERROR "the value saved before the disk filled is gone: ${out}")
  endif()
else()
  message(STATUS "no bash: the full-disk case is skipped")
endif()
file(REMOVE_RECURSE ${work})
