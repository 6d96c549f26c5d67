# Installation: the program, its manual page and the documentation file it shows.
# `make install PREFIX=...` (or `cmake --install build --prefix ...`) puts them in
#   PREFIX/bin/morvale
#   PREFIX/share/man/man1/morvale.1
#   PREFIX/share/morvale/MORVAL.DOC
# The program finds MORVAL.DOC as share/morvale beside the bin/ folder it runs from
# (when the current directory has none), so any prefix works, also one given only at
# install time.
include(GNUInstallDirs)

# The manual page carries the project's version.
configure_file(${PROJECT_SOURCE_DIR}/doc/morvale.1.in ${PROJECT_BINARY_DIR}/doc/morvale.1 @ONLY)

install(FILES ${PROJECT_BINARY_DIR}/doc/morvale.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/MORVAL.DOC DESTINATION ${CMAKE_INSTALL_DATADIR}/morvale)
