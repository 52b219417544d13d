# What `cmake --install` puts on a system, and the .deb that CPack builds.

set(TERSIVA_APP_ID "com.orlentek.Tersiva")

foreach(page tersiva tersiva-cli)
  configure_file(doc/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
endforeach()

if(TARGET tersiva-cli)
  install(TARGETS tersiva-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${CMAKE_BINARY_DIR}/man/tersiva-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TERSIVA_BUILD_GUI)
  if(TARGET tersiva)
    install(TARGETS tersiva RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  install(FILES ${CMAKE_BINARY_DIR}/man/tersiva.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES res/tersiva.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  configure_file(res/tersiva.metainfo.xml.in ${CMAKE_BINARY_DIR}/${TERSIVA_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${TERSIVA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  if(EXISTS ${PROJECT_SOURCE_DIR}/res/tersiva.svg)
    install(FILES res/tersiva.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
  foreach(size 16 32 48 64 128 256)
    if(EXISTS ${PROJECT_SOURCE_DIR}/res/icons/${size}/tersiva.png)
      install(FILES res/icons/${size}/tersiva.png
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endif()
  endforeach()
endif()

# --- Debian package ---------------------------------------------------------
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tersiva")
set(CPACK_PACKAGE_VENDOR "${TERSIVA_MAKER}")
set(CPACK_PACKAGE_CONTACT "Tersiva developers <tersiva@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Make the HTML files of a web site smaller")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TERSIVA_SITE_URL}")
# Shared-library dependencies come from dpkg-shlibdeps (libqt6gui6 carries the
# xcb platform plugin, libqt6svg6 the SVG image plugin for the artwork); the
# further platform plugins and a font are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation | fonts-dejavu-core")
# The update check loads libcurl at run time and works without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcurl4, xdg-utils")
set(CPACK_PACKAGE_DESCRIPTION "Tersiva walks a folder tree and rewrites every HTML file without the white \
space a browser does not need, in place or into an extra folder. It comes with a desktop program and a \
batch command, tersiva-cli.")
set(CPACK_STRIP_FILES ON)
include(CPack)
