# Runs the player's window tests on a virtual X display with Mesa's software renderer.
#   -DRUN=quill_player_tests [-DFILTER=...]           the GoogleTest cases that open a window
#   -DPLAYER=quillenmoor -DSCENARIO=... -DSCENES=... -DOUT=file.png
#                                                     first play the scenario and save its last
#                                                     frame, then RUN checks that picture
# Without xvfb-run the test is reported as skipped (SKIP_REGULAR_EXPRESSION), not failed.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("SKIPPED: xvfb-run is not installed (Debian package xvfb)")
  return()
endif()

set(ENV{LIBGL_ALWAYS_SOFTWARE} 1)
set(ENV{SDL_AUDIODRIVER} dummy)
set(SERVER_ARGS "-screen 0 1600x1000x24")

if(PLAYER)
  file(REMOVE "${OUT}")
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "${SERVER_ARGS}" "${PLAYER}" play --scenes "${SCENES}" --window 1280x720
            --scenario "${SCENARIO}" --screenshot "${OUT}"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "play --scenario ended with ${rc}")
  endif()
  if(NOT EXISTS "${OUT}")
    message(FATAL_ERROR "play --scenario wrote no screenshot at ${OUT}")
  endif()
  set(ENV{QUILL_PLAYER_SCREENSHOT} "${OUT}")
endif()

set(args)
if(FILTER)
  set(args "--gtest_filter=${FILTER}")
endif()
execute_process(COMMAND ${XVFB_RUN} -a -s "${SERVER_ARGS}" "${RUN}" ${args} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the window tests failed (${rc})")
endif()
