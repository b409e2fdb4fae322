# Builds the shared rules for Windows: every src/core/*.cpp with the
# Windows cross compiler, linked statically into a small program that
# calls into each of them, so that neither a header nor a library function
# the player cannot have creeps in unnoticed.
# -DCXX=compiler -DSRC=src/core -DDRIVER=the program's main -DOUT=directory
file(GLOB sources ${SRC}/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "no sources in ${SRC}")
endif()
file(MAKE_DIRECTORY ${OUT})
set(objects)
foreach(src ${sources} ${DRIVER})
  get_filename_component(name ${src} NAME_WE)
  set(obj ${OUT}/${name}.o)
  execute_process(
    COMMAND ${CXX} -std=c++20 -Wall -Wextra -Werror -O1 -I${SRC}/.. -c ${src} -o ${obj}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${src} does not compile for Windows:\n${out}${err}")
  endif()
  list(APPEND objects ${obj})
endforeach()
execute_process(
  COMMAND ${CXX} -static -o ${OUT}/cvrules-probe.exe ${objects}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the shared rules do not link for Windows:\n${out}${err}")
endif()
message(STATUS "built ${OUT}/cvrules-probe.exe from ${sources}")
