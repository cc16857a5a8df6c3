# The Debian package (tools/deb.sh configures with -DKOBRLIN_DEBIAN_PACKAGE=ON, prefix /usr, the
# launcher in /usr/games, the game and its data in the games' folders, then runs cpack). What
# lintian asks of a package: man pages and changelog compressed without timestamps, the copyright
# file, the binary stripped, dependencies from dpkg-shlibdeps, root-owned files with standard modes.
find_program(KOBRLIN_GZIP gzip REQUIRED)
set(_kobrlin_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kobrlin)
set(_kobrlin_compressed ${KOBRLIN_PACKAGING_OUT}/man6/kobrlin.6.gz ${KOBRLIN_PACKAGING_OUT}/changelog.gz)
set(_kobrlin_compress_commands)
set(_kobrlin_man_sources)
foreach(lang ${KOBRLIN_MAN_LANGUAGES})
    list(APPEND _kobrlin_compressed ${KOBRLIN_PACKAGING_OUT}/${lang}/man6/kobrlin.6.gz)
    list(APPEND _kobrlin_man_sources ${KOBRLIN_PACKAGING_OUT}/${lang}/kobrlin.6)
    list(APPEND _kobrlin_compress_commands
         COMMAND ${CMAKE_COMMAND} -E make_directory ${KOBRLIN_PACKAGING_OUT}/${lang}/man6
         COMMAND ${KOBRLIN_GZIP} -9nc ${KOBRLIN_PACKAGING_OUT}/${lang}/kobrlin.6 > ${KOBRLIN_PACKAGING_OUT}/${lang}/man6/kobrlin.6.gz)
endforeach()
add_custom_command(
    OUTPUT ${_kobrlin_compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KOBRLIN_PACKAGING_OUT}/man6
    COMMAND ${KOBRLIN_GZIP} -9nc ${KOBRLIN_PACKAGING_OUT}/kobrlin.6 > ${KOBRLIN_PACKAGING_OUT}/man6/kobrlin.6.gz
    ${_kobrlin_compress_commands}
    COMMAND ${KOBRLIN_GZIP} -9nc ${KOBRLIN_PACKAGING_OUT}/changelog > ${KOBRLIN_PACKAGING_OUT}/changelog.gz
    DEPENDS ${KOBRLIN_PACKAGING_OUT}/kobrlin.6 ${_kobrlin_man_sources} ${KOBRLIN_PACKAGING_OUT}/changelog
    VERBATIM)
add_custom_target(kobrlin-package-docs ALL DEPENDS ${_kobrlin_compressed})

install(FILES ${KOBRLIN_PACKAGING_OUT}/man6/kobrlin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(lang ${KOBRLIN_MAN_LANGUAGES})
    install(FILES ${KOBRLIN_PACKAGING_OUT}/${lang}/man6/kobrlin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man6)
endforeach()
# The copyright file: who made what (packaging/debian/copyright.in), then the licences' full texts
# from the files that ship them, in the format's indentation.
function(_kobrlin_licence_paragraph name text out)
    string(REPLACE "\r" "" text "${text}")
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" text "${text}")
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" text "${text}")
    string(REPLACE "\n" "\n " text "${text}")
    set(${out} "License: ${name}\n ${text}\n" PARENT_SCOPE)
endfunction()
file(READ LICENSE _kobrlin_mit)
string(REGEX MATCH "Permission is hereby granted.*SOFTWARE\\.\n" _kobrlin_mit "${_kobrlin_mit}")
file(READ data/thorazin-LICENSE.txt _kobrlin_ofl)
string(REGEX MATCH "SIL OPEN FONT LICENSE Version 1\\.1.*" _kobrlin_ofl "${_kobrlin_ofl}")
_kobrlin_licence_paragraph(Expat "${_kobrlin_mit}" _kobrlin_mit)
_kobrlin_licence_paragraph(OFL-1.1 "${_kobrlin_ofl}" _kobrlin_ofl)
configure_file(packaging/debian/copyright.in ${KOBRLIN_PACKAGING_OUT}/copyright.head @ONLY)
file(READ ${KOBRLIN_PACKAGING_OUT}/copyright.head _kobrlin_copyright)
file(WRITE ${KOBRLIN_PACKAGING_OUT}/copyright "${_kobrlin_copyright}${_kobrlin_mit}\n${_kobrlin_ofl}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
                                                              ${CMAKE_CURRENT_SOURCE_DIR}/data/thorazin-LICENSE.txt)
install(FILES ${KOBRLIN_PACKAGING_OUT}/copyright ${KOBRLIN_PACKAGING_OUT}/changelog.gz DESTINATION ${_kobrlin_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kobrlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KOBRLIN_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "Sněhová dílna")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Christmas arcade game: kick each gift to the right house")
# CPack puts the summary above this.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Santa stands in a snowy village square and gifts fall towards him, one
at a time. Turn him through eight stances with the arrow keys and kick
each gift to the house whose inhabitant it suits: the old woman on the
left, the young man on the right or the couple at the top. A good match
scores points, a poor one costs them, and three missed gifts or the end
of the two-minute clock end the round.
.
The game is in English and in Czech and follows the desktop's language.
It plays with the keyboard, the mouse or a game controller.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.snehova-dilna.example/kobrlin/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are set in DejaVu Sans, found at its Debian path.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
