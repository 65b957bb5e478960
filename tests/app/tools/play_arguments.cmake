# `play` refuses what it cannot play with one line on standard error and exit 2, before it looks
# for a display: run here without one, a refused case would otherwise fall back to the demo.
set(work ${WORK}/play-arguments)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/data ${work}/empty_list)
file(WRITE ${work}/empty_list/scenes.json "{\"scenes\": []}\n")

# Each case: its name, whether the refusal must be the one line, the arguments (separated by |),
# and the text it must print. --speed is a whole number of game frames a drawn frame, and only for
# a scenario; its refusals come from the argument parser, which may say more than one line.
set(cases
  "missing scene folder|one|--scenes|/missing|/missing/scenes.json: no such file"
  "empty scene list|one|--scenes|${work}/empty_list|${work}/empty_list/scenes.json:1: the scene list is empty"
  "no size|one|--window|0x0|--window 0x0: the window is at least 320x240"
  "too narrow|one|--window|319x240|--window 319x240: the window is at least 320x240"
  "too low|one|--window|320x239|--window 320x239: the window is at least 320x240"
  "negative|one|--window|-1280x720|the window is at least 320x240"
  "not a size|one|--window|large|--window takes WxH"
  "speed 0|any|--scenario|x.scn|--speed|0|--speed: Value 0 not in range 1 to 1000"
  "speed not a number|any|--scenario|x.scn|--speed|2x|--speed: Value 2x not in range"
  "speed no scenario|any|--speed|5|--speed requires --scenario")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name lines_wanted)
  list(POP_BACK fields wanted)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                          ${EXE} play --data ${work}/data ${fields}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "${wanted}" at)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  if(lines_wanted STREQUAL "one" AND (NOT lines EQUAL 1 OR NOT out STREQUAL ""))
    message(FATAL_ERROR "${name}: wanted the one line '${wanted}'\nstderr:\n${err}\nstdout:\n${out}")
  endif()
  if(NOT rc EQUAL 2 OR at EQUAL -1)
    message(FATAL_ERROR "${name}: exit ${rc}, wanted 2 and '${wanted}'\nstderr:\n${err}\nstdout:\n${out}")
  endif()
endforeach()

# The smallest window there is still plays (here: the demo, for want of a display).
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        ${EXE} play --data ${work}/data --window 320x240
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "No display is available")
  message(FATAL_ERROR "play --window 320x240: exit ${rc}\n${err}")
endif()
