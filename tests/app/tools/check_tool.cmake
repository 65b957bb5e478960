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

# Every fault of a scene folder names its file and line: scene list entries without a file
# (also one longer than the file system allows) and a prefab of the wrong shape.
set(bad ${FIXTURES}/bad_scenes)
execute_process(COMMAND ${EXE} check --scenes ${bad} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a broken scene folder checked with exit ${rc}\n${err}")
endif()
foreach(needle "${bad}/scenes.json:3: the scene list names 'Missing', which has no file Missing.json"
               "${bad}/scenes.json:4: the scene list names 'aaaaaaaa"
               "${bad}/prefabs/WrongShape.json:1: a prefab file holds {\"object\": {...}}")
  string(FIND "${err}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check output lacks '${needle}':\n${err}")
  endif()
endforeach()
string(FIND "${err}" "WrongShape.json: " doubled)
if(NOT doubled EQUAL -1)
  message(FATAL_ERROR "check names the prefab file twice:\n${err}")
endif()
string(REPEAT "b" 300 long)
execute_process(COMMAND ${EXE} check --scenes ${bad} ${bad}/${long}.json RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "no such file")
  message(FATAL_ERROR "check of an over-long name: exit ${rc}\n${err}")
endif()

# A clip name with no sound file is a problem at the line that names it.
execute_process(COMMAND ${EXE} check ${FIXTURES}/missing_clip.json RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a scene naming missing clips checked with exit ${rc}:\n${err}")
endif()
foreach(needle "missing_clip.json:4: no sound file for the clip \"kazoo\""
               "missing_clip.json:7: no sound file for the clip \"hoof\"")
  string(FIND "${err}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check output lacks '${needle}':\n${err}")
  endif()
endforeach()
string(FIND "${err}" "\"click\"" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "check reports a clip that has its file:\n${err}")
endif()
