# cmake -DSOURCE_DIR=... -DBASE=3.15 -DSOURCE=version.cpp -DTEXT=version.txt -P write_version.cmake
set(version ${BASE})
find_program(GIT git)
if(GIT)
  set(ENV{TZ} UTC)
  # safe.directory: sudo make install runs git as root in the user's clone.
  execute_process(COMMAND ${GIT} -c safe.directory=${SOURCE_DIR} -C ${SOURCE_DIR} log -1 --abbrev=7 --date=format-local:%Y%m%d
                          --format=%cd.%h
                  OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND stamp MATCHES "^[0-9]+\\.[0-9a-f]+$")
    set(version ${BASE}+git${stamp})
  endif()
endif()

function(write_if_changed file text)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file} "${text}")
endfunction()
write_if_changed(${SOURCE} "// Generated at build time from the program's version and its commit.\nextern const char* const ProgramVersion;\nconst char* const ProgramVersion = \"${version}\";\n")
write_if_changed(${TEXT} "${version}\n")
