# The translations are complete and up to date: lupdate run over the sources
# into a copy of each .ts changes nothing, and no text is left unfinished.
# Run as: cmake -DLUPDATE=... -DSRC=<src dir> -DOUT=<dir> -DTS="a.ts;b.ts" -P translations.cmake
file(MAKE_DIRECTORY ${OUT})
foreach(ts ${TS})
  get_filename_component(name ${ts} NAME)
  file(COPY_FILE ${ts} ${OUT}/${name})
  execute_process(
    COMMAND ${LUPDATE} -silent -locations none -no-obsolete ${SRC}/app ${SRC}/document ${SRC}/ui ${SRC}/platform ${SRC}/model
            -ts ${OUT}/${name}
    WORKING_DIRECTORY ${SRC}/.. RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}")
  endif()
  file(READ ${ts} before)
  file(READ ${OUT}/${name} after)
  if(NOT before STREQUAL after)
    execute_process(COMMAND diff -u ${ts} ${OUT}/${name})
    message(FATAL_ERROR "${name} is not up to date with the sources: cmake --build build --target lupdate, then translate")
  endif()
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n\t]*<translation type=\"unfinished\"" open "${after}")
  if(after MATCHES "type=\"unfinished\"")
    message(FATAL_ERROR "${name} has texts without a translation:\n${open}")
  endif()
endforeach()
