include_guard(GLOBAL)
# The version the program prints and the Debian package carries: the program's
# own 3.15, then the commit's date and hash when built from a git clone
# (3.15+git20261225.e29531b, a valid Debian version that grows with the date).
# Rewritten at every build, and only touched when it changed.
set(TQ_VERSION_SOURCE ${CMAKE_BINARY_DIR}/generated/version.cpp)
set(TQ_VERSION_TEXT ${CMAKE_BINARY_DIR}/generated/version.txt)
add_custom_target(tq_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBASE=${PROJECT_VERSION}
          -DSOURCE=${TQ_VERSION_SOURCE} -DTEXT=${TQ_VERSION_TEXT}
          -P ${CMAKE_SOURCE_DIR}/cmake/scripts/write_version.cmake
  BYPRODUCTS ${TQ_VERSION_SOURCE} ${TQ_VERSION_TEXT}
  COMMENT "Stamping the version"
  VERBATIM)
target_sources(tarquenel PRIVATE ${TQ_VERSION_SOURCE})
add_dependencies(tarquenel tq_version)
