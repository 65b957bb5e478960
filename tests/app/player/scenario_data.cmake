# `play --scenario` plays on the --data store, as `run --data` does.
#   -DPLAYER=quillenmoor -DSCENES=... -DSCENARIO=... -DWORK=dir
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("SKIPPED: xvfb-run is not installed (Debian package xvfb)")
  return()
endif()
set(ENV{LIBGL_ALWAYS_SOFTWARE} 1)
set(ENV{SDL_AUDIODRIVER} dummy)
set(data ${WORK}/player-scenario-data)
file(REMOVE_RECURSE ${data})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1000x24" "${PLAYER}" play --scenes "${SCENES}" --data "${data}"
          --window 640x360 --scenario "${SCENARIO}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "play --scenario ended with ${rc}\n${out}${err}")
endif()
execute_process(COMMAND ${PLAYER} prefs --data ${data} get PlayedInWindow OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT out MATCHES "int 7")
  message(FATAL_ERROR "the scenario's write is not in the --data store: '${out}${err}'")
endif()
# --speed N draws one game frame in N and the last one whatever its turn: a scenario shorter
# than N frames still leaves its last picture.
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1000x24" "${PLAYER}" play --scenes "${SCENES}" --data "${data}"
          --window 640x360 --scenario "${SCENARIO}" --speed 7 --screenshot "${data}/last.png"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${data}/last.png)
  message(FATAL_ERROR "play --scenario --speed 7 --screenshot ended with ${rc}\n${out}${err}")
endif()
file(REMOVE_RECURSE ${data})
