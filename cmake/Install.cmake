# `cmake --install <build> --prefix P`: the launcher P/bin/kobrlin, the game itself in
# P/libexec/kobrlin, the shared data in P/share/kobrlin/data, and the desktop entry, icons,
# AppStream metainfo and the English and Czech man pages where the desktop looks for them. The launcher finds the rest
# relative to itself, so the tree works under any prefix.
include(GNUInstallDirs)

set(KOBRLIN_APP_ID example.snehova_dilna.Kobrlin)
set(KOBRLIN_LIBEXEC_DIR ${CMAKE_INSTALL_LIBEXECDIR}/kobrlin CACHE STRING "Where the game itself goes, under the prefix")
set(KOBRLIN_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/kobrlin CACHE STRING "Where the shared data goes, under the prefix")
option(KOBRLIN_DEBIAN_PACKAGE "Install as the Debian package lays it out, and let CPack make the .deb" OFF)
set(KOBRLIN_MAINTAINER "Sněhová dílna <kobrlin@snehova-dilna.example>")

file(RELATIVE_PATH KOBRLIN_BIN_TO_BINARY ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${KOBRLIN_LIBEXEC_DIR}/kobrlin)
file(RELATIVE_PATH KOBRLIN_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${KOBRLIN_SHARE_DIR})
set(KOBRLIN_PACKAGING_OUT ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(packaging/kobrlin.in ${KOBRLIN_PACKAGING_OUT}/kobrlin @ONLY)
configure_file(packaging/kobrlin.6.in ${KOBRLIN_PACKAGING_OUT}/kobrlin.6 @ONLY)
# The man page's translations: packaging/kobrlin.<code>.6.in, installed under man/<code>/.
set(KOBRLIN_MAN_LANGUAGES cs sk pl de)
foreach(lang ${KOBRLIN_MAN_LANGUAGES})
    configure_file(packaging/kobrlin.${lang}.6.in ${KOBRLIN_PACKAGING_OUT}/${lang}/kobrlin.6 @ONLY)
endforeach()
include(cmake/Changelog.cmake)
kobrlin_read_changelog(${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md "${KOBRLIN_MAINTAINER}")
file(WRITE ${KOBRLIN_PACKAGING_OUT}/changelog "${KOBRLIN_DEBIAN_CHANGELOG}")
configure_file(packaging/${KOBRLIN_APP_ID}.metainfo.xml.in ${KOBRLIN_PACKAGING_OUT}/${KOBRLIN_APP_ID}.metainfo.xml
               @ONLY)

install(TARGETS kobrlin RUNTIME DESTINATION ${KOBRLIN_LIBEXEC_DIR})
install(PROGRAMS ${KOBRLIN_PACKAGING_OUT}/kobrlin DESTINATION ${CMAKE_INSTALL_BINDIR})

# Only the files the game reads, plus the licence and credits that go with them: never whatever
# else a player's checkout holds in data/.
install(FILES data/cursor.cur data/thorazin.ttf data/music.ogg data/data.dat DESTINATION ${KOBRLIN_SHARE_DIR}/data)
# A Debian package keeps documents in its doc folder (the font's licence is in its copyright file too).
if(KOBRLIN_DEBIAN_PACKAGE)
    install(FILES data/CREDITS.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kobrlin)
else()
    install(FILES data/thorazin-LICENSE.txt data/CREDITS.md DESTINATION ${KOBRLIN_SHARE_DIR}/data)
endif()

install(FILES packaging/${KOBRLIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KOBRLIN_PACKAGING_OUT}/${KOBRLIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(KOBRLIN_DEBIAN_PACKAGE)
    include(cmake/DebianPackage.cmake)
else()
    install(FILES ${KOBRLIN_PACKAGING_OUT}/kobrlin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    foreach(lang ${KOBRLIN_MAN_LANGUAGES})
        install(FILES ${KOBRLIN_PACKAGING_OUT}/${lang}/kobrlin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man6)
    endforeach()
endif()
foreach(size 32 48 64 128 256)
    install(FILES assets/icon/kobrlin-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${KOBRLIN_APP_ID}.png)
endforeach()
