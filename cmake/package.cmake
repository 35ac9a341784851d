# make deb: a Debian package of the installed tree through CPack, its
# dependencies computed from the program and the module by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarquenel)
set(CPACK_PACKAGE_VENDOR "The TARQUENEL authors")
set(CPACK_PACKAGE_CONTACT "The TARQUENEL authors <tarquenel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven curve fitting on 80-bit data files")
set(CPACK_PACKAGE_DESCRIPTION "TARQUENEL keeps measured (X, Y) pairs in small binary data files, fits one of
sixteen curve models and shows the data and the curve on a graph that zooms,
pans, grids and labels, in a window or in the terminal. It also ranks the
models, and has subcommands to import, export, fit, rank and plot from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# The version is stamped at build time (cmake/version.cmake), so it is read
# when cpack runs, not when CMake configured.
include(${CMAKE_SOURCE_DIR}/cmake/version.cmake)
set(TQ_VERSION_TEXT_FOR_CPACK ${TQ_VERSION_TEXT})
configure_file(${CMAKE_SOURCE_DIR}/cmake/scripts/cpack_version.cmake.in
               ${CMAKE_BINARY_DIR}/cpack_version.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack_version.cmake)
# Relative to the folder cpack runs in: build/package for make deb.
set(CPACK_OUTPUT_FILE_PREFIX package)
include(CPack)
