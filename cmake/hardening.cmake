# The distribution's hardening flags (dpkg-buildflags with every hardening
# feature: fortified functions, the stack protector, format checks, full
# RELRO and immediate binding) for the optimised builds. The build type
# keeps its own optimisation and debug flags (and its own source paths in
# the debug information); a Debug build (where
# _FORTIFY_SOURCE has no effect and only warns) and the sanitizer builds go
# without them.
option(CV_HARDEN "Build with the hardening flags of dpkg-buildflags" ON)
find_program(CV_DPKG_BUILDFLAGS dpkg-buildflags)
if(CV_HARDEN AND CV_DPKG_BUILDFLAGS AND NOT CV_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${CV_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O[0-9s]?|g|ffile-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    set(CV_HARDENING_${kind} "${flags}")
  endforeach()
  message(STATUS "Hardening: ${CV_HARDENING_CPPFLAGS} ${CV_HARDENING_CXXFLAGS} ${CV_HARDENING_LDFLAGS}")
endif()
