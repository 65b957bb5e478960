# `check` passes the shipped scenes and reports every fault of a broken one as FILE:LINE: message.
execute_process(COMMAND ${EXE} check RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the shipped scenes do not check clean:\n${err}")
endif()
execute_process(COMMAND ${EXE} check ${FIXTURES}/broken_scene.json RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a broken scene checked with exit ${rc}")
endif()
foreach(needle "broken_scene.json:6: unknown component type 'Cameraa'"
               "broken_scene.json:8: Camera has no field 'fieldOfVeiw'"
               "broken_scene.json:9: Camera.depth: expected a number, found string"
               "broken_scene.json:10: no object at '/Nowhere'")
  string(FIND "${err}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check output lacks '${needle}':\n${err}")
  endif()
endforeach()
