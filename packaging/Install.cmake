# Install rules and the Debian package of the two programs.
#
#   make install [PREFIX=/usr/local] [DESTDIR=...]   cmake --install build --prefix ...
#   make package                                     build/tallyra-sdk-test_<version>_<arch>.deb
#
# Layout (the program finds its shipped files through it, app/DataFolders):
#   bin/tallyra-sdk-test, bin/tallyra-basestation
#   share/tallyra-sdk-test/Language, share/tallyra-sdk-test/DownloadData
#   share/applications, share/icons/hicolor/scalable/apps, share/metainfo,
#   share/man/man1, share/doc/tallyra-sdk-test, lib/systemd/user

set(TALLYRA_PACKAGING ${CMAKE_CURRENT_LIST_DIR})
set(TALLYRA_APP_ID example.tallyra.sdktest)
# The date of the release PROJECT_VERSION names; change the two together.
set(TALLYRA_RELEASE_DATE 2026-12-13)

install(TARGETS tallyra-sdk-test tallyra-basestation RUNTIME DESTINATION bin)
foreach(folder Language DownloadData)
  if(EXISTS ${TALLYRA_ROOT}/data/${folder})
    install(DIRECTORY ${TALLYRA_ROOT}/data/${folder} DESTINATION share/tallyra-sdk-test)
  endif()
endforeach()

install(FILES ${TALLYRA_PACKAGING}/${TALLYRA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${TALLYRA_PACKAGING}/tallyra-sdk-test.svg DESTINATION share/icons/hicolor/scalable/apps)
configure_file(${TALLYRA_PACKAGING}/${TALLYRA_APP_ID}.metainfo.xml
               ${TALLYRA_OUT}/packaging/${TALLYRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${TALLYRA_OUT}/packaging/${TALLYRA_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Manual pages, compressed as Debian installs them.
set(TALLYRA_MANPAGES)
foreach(program tallyra-sdk-test tallyra-basestation)
  set(page ${TALLYRA_OUT}/packaging/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND gzip -9 -n -c ${TALLYRA_PACKAGING}/${program}.1 > ${page}
    DEPENDS ${TALLYRA_PACKAGING}/${program}.1
    VERBATIM)
  list(APPEND TALLYRA_MANPAGES ${page})
endforeach()
add_custom_target(tallyra_manpages ALL DEPENDS ${TALLYRA_MANPAGES})
install(FILES ${TALLYRA_MANPAGES} DESTINATION share/man/man1)

install(FILES ${TALLYRA_ROOT}/README.md DESTINATION share/doc/tallyra-sdk-test)
install(DIRECTORY ${TALLYRA_ROOT}/docs/ DESTINATION share/doc/tallyra-sdk-test/docs FILES_MATCHING PATTERN "*.md")

# The systemd user unit names the installed program, so it is written at
# install time, when the prefix (make install's, or /usr for the package) is known.
install(CODE "
  set(unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/tallyra-basestation.service\")
  set(TALLYRA_BINDIR \"\${CMAKE_INSTALL_PREFIX}/bin\")
  message(STATUS \"Installing: \${unit}\")
  configure_file(\"${TALLYRA_PACKAGING}/tallyra-basestation.service.in\" \"\${unit}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${unit}\")
")

# ---------------------------------------------------------------- Debian package
if(PROJECT_IS_TOP_LEVEL)
  # Packaging and installing never build: `make install` and `make package`
  # build first, and a package made by a test must not rebuild (and relink)
  # the programs other tests are running.
  set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME tallyra-sdk-test)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_VENDOR Tallyra)
  set(CPACK_PACKAGE_CONTACT "Tallyra SDK support <support@tallyra.example>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "test and demonstration tool for Tallyra audience-response systems")
  # The summary above is the synopsis line; this is the text below it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "An operator connects to base stations, reads and writes base-station and
keypad settings, pairs keypads, runs every kind of keypad activity and reads
every SDK call result and event in the message log. A virtual base station
with simulated keypads is built in; tallyra-basestation serves it over TCP/IP.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://sdk.tallyra.example/)
  # The Qt libraries come from the programs' own links (dpkg-shlibdeps); the
  # X11 platform plugin, which no program links, and the CJK font by name.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
  include(CPack)
endif()

if(TARGET tst_install)
  add_dependencies(tst_install tallyra_manpages)
  target_compile_definitions(tst_install PRIVATE
    TALLYRA_CMAKE_COMMAND="${CMAKE_COMMAND}" TALLYRA_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}")
endif()
