# Writes the manual page cvmenued(1), gzipped, from the program's own --help
# and --version (help2man), so that it always lists the options the program
# has; the sections --help has no room for (ENVIRONMENT, FILES, EXAMPLES,
# SEE ALSO) come from INCLUDE, help2man's include file.
# Run as: cmake -DEXE=... -DHELP2MAN=... -DINCLUDE=....h2m -DOUT=....1.gz -P manpage.cmake
# The page is in English, whatever the language of the build's user.
set(ENV{LANGUAGE} "")
set(ENV{LC_ALL} C.UTF-8)
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1 --include=${INCLUDE} --name=design\ the\ graphic\ start-up\ menu\ of\ a\ CD ${EXE}
  OUTPUT_VARIABLE page RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR page STREQUAL "")
  message(FATAL_ERROR "help2man could not read ${EXE} --help")
endif()
# The exit statuses follow the options in --help; on the page they are a
# section of their own.
string(REPLACE ".SS \"Exit status:\"" ".SH \"EXIT STATUS\"" page "${page}")
get_filename_component(dir ${OUT} DIRECTORY)
get_filename_component(name ${OUT} NAME_WLE)
file(WRITE ${dir}/${name} "${page}")
execute_process(COMMAND gzip -9nf ${dir}/${name} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${dir}/${name}")
endif()
