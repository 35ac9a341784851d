# Install rules (make install, make deb): the program, its window module in
# a folder of its own under the library folder, the manual page generated
# from --help, the shell completions and the documents.
install(TARGETS tarquenel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tarquenel-window LIBRARY DESTINATION ${TQ_MODULE_DIR})

# The page's option and command lists come from the program's own --help,
# so an option added there appears in the page at the next build.
set(TQ_MANUAL_PAGE ${CMAKE_BINARY_DIR}/doc/tarquenel.1)
add_custom_command(
  OUTPUT ${TQ_MANUAL_PAGE} ${TQ_MANUAL_PAGE}.gz
  COMMAND bash ${CMAKE_SOURCE_DIR}/doc/manual_page.sh $<TARGET_FILE:tarquenel>
          ${CMAKE_SOURCE_DIR}/doc/tarquenel.1.in ${TQ_MANUAL_PAGE}
          ${TQ_MODULE_DIR}/tarquenel-window.so ${CMAKE_INSTALL_DOCDIR}
  COMMAND gzip -9nkf ${TQ_MANUAL_PAGE}
  DEPENDS tarquenel ${CMAKE_SOURCE_DIR}/doc/manual_page.sh ${CMAKE_SOURCE_DIR}/doc/tarquenel.1.in
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_target(tq_manual_page ALL DEPENDS ${TQ_MANUAL_PAGE})
install(FILES ${TQ_MANUAL_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/completion/tarquenel.bash RENAME tarquenel
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# Debian's zsh reads packaged completions from vendor-completions and local
# ones from site-functions; the prefix is known only at install time.
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(tq_zsh_folder vendor-completions)
  else()
    set(tq_zsh_folder site-functions)
  endif()]])
install(FILES ${CMAKE_SOURCE_DIR}/completion/_tarquenel DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/\${tq_zsh_folder})

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/HERSHEY-FONTS.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
