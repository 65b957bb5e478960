# The engine cannot see the game: with the engine's include directories a game header is not
# found, while an engine header is. Every quoted include under src/platform names `platform/…`,
# so no relative path climbs out of the folder either.
#   -DROOT=source tree  -DCXX=compiler  -DINCLUDES=the engine's include directories, joined by '|'
#   -DWORK=a scratch folder
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags -std=c++20 -E -o /dev/null)
foreach(dir ${includes})
  list(APPEND flags -I${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK})
set(failures "")

# Preprocesses a one-line source that includes HEADER; OUT_RC gets the compiler's exit code.
function(preprocess header out_rc out_err)
  string(MAKE_C_IDENTIFIER "${header}" name)
  set(source ${WORK}/${name}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} ${flags} ${ARGN} ${source} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_err} "${err}" PARENT_SCOPE)
endfunction()

preprocess(platform/core/Expected.h rc err)
if(NOT rc EQUAL 0)
  string(APPEND failures "an engine header does not preprocess with the engine's include directories:\n${err}\n")
endif()

# One real header of each other folder of src/ (the game's, and the executable's): it is found
# from src/, and not from the engine's root.
file(GLOB folders RELATIVE ${ROOT}/src LIST_DIRECTORIES true ${ROOT}/src/*)
list(REMOVE_ITEM folders platform)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${ROOT}/src/${folder})
    continue()
  endif()
  file(GLOB_RECURSE headers RELATIVE ${ROOT}/src ${ROOT}/src/${folder}/*.h)
  if(NOT headers)
    continue()
  endif()
  list(SORT headers)
  list(GET headers 0 header)
  preprocess(${header} rc err -I${ROOT}/src)
  if(NOT rc EQUAL 0)
    string(APPEND failures "${header} does not preprocess even from src/:\n${err}\n")
    continue()
  endif()
  preprocess(${header} rc err)
  if(rc EQUAL 0)
    string(APPEND failures "${header} is reachable with the engine's include directories\n")
  elseif(NOT err MATCHES "No such file")
    string(APPEND failures "${header} failed for another reason than not being found:\n${err}\n")
  endif()
endforeach()

file(GLOB_RECURSE sources ${ROOT}/src/platform/*.cpp ${ROOT}/src/platform/*.h)
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    if(NOT line MATCHES "include[ \t]*\"platform/")
      file(RELATIVE_PATH where ${ROOT} ${source})
      string(APPEND failures "${where}: ${line} (engine includes name platform/...)\n")
    endif()
  endforeach()
endforeach()

list(LENGTH folders count)
if(count LESS 5)
  string(APPEND failures "only ${count} folders beside platform/ under ${ROOT}/src: ${folders}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
