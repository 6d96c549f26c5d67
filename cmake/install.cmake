# Installation: the program, its manual page and the documentation file it shows.
# `make install PREFIX=...` (or `cmake --install build --prefix ...`) puts them in
#   PREFIX/bin/morvale
#   PREFIX/share/man/man1/morvale.1
#   PREFIX/share/morvale/MORVAL.DOC   (found beside bin/ when the current directory
#                                      has no MORVAL.DOC)
include(GNUInstallDirs)

set(MORVALE_DOC_DIR "${CMAKE_INSTALL_FULL_DATADIR}/morvale")

# The version --version prints, and where the installed documentation lives.
target_compile_definitions(morvale_app PRIVATE
  MORVALE_VERSION="${PROJECT_VERSION}"
  MORVALE_DOC_DIR="${MORVALE_DOC_DIR}")

install(FILES ${PROJECT_SOURCE_DIR}/doc/morvale.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/MORVAL.DOC DESTINATION ${CMAKE_INSTALL_DATADIR}/morvale)
