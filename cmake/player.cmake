# corvplay.exe, the Windows menu player, cross-built with mingw-w64 as a
# project of its own (the host's compiler flags, sanitizers included, do not
# reach it). It lands in <build dir>/player/corvplay.exe.
include(ExternalProject)

find_program(CV_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(CV_MINGW_RC x86_64-w64-mingw32-windres)
if(NOT CV_MINGW_CXX OR NOT CV_MINGW_RC)
  message(FATAL_ERROR "The Windows player needs mingw-w64 (g++-mingw-w64-x86-64-posix): run scripts/install-deps.sh")
endif()

# The shared core the player is built with (the tree's own src/core).
set(CV_CORE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/src/core CACHE PATH "Directory of the shared core sources")
set(CV_PLAYER_DIR ${CMAKE_BINARY_DIR}/player)
set(CV_PLAYER_EXE ${CV_PLAYER_DIR}/corvplay.exe)
ExternalProject_Add(corvplay
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/player
  BINARY_DIR ${CMAKE_BINARY_DIR}/player-build
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=MinSizeRel
    -DCV_CORE_DIR=${CV_CORE_SOURCE_DIR}
    -DCV_PLAYER_OUT=${CV_PLAYER_DIR}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${CV_PLAYER_EXE}
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD OFF)

install(PROGRAMS ${CV_PLAYER_EXE} DESTINATION lib/cvmenued)
