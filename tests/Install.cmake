# The installed tree: installed once into a scratch prefix, then checked file by file with both
# desktop validators, and the launcher run from a copy of it with a stand-in for the game.
set(KOBRLIN_INSTALL_WORK ${CMAKE_CURRENT_BINARY_DIR}/install-work)
add_test(NAME install.tree
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/check-tree.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
            ${KOBRLIN_INSTALL_WORK}/prefix)
set_tests_properties(install.tree PROPERTIES LABELS install FIXTURES_SETUP kobrlin_installed)

add_test(NAME install.launcher
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/check-launcher.sh ${KOBRLIN_INSTALL_WORK}/prefix
            ${KOBRLIN_INSTALL_WORK}/launcher)
set_tests_properties(install.launcher PROPERTIES LABELS install FIXTURES_REQUIRED kobrlin_installed)

# The plain build and install with only what ./play installs (no GoogleTest, no Google Benchmark).
add_test(NAME install.plain_build_without_gtest
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/check-plain-build.sh ${CMAKE_COMMAND}
            ${CMAKE_CURRENT_SOURCE_DIR} ${KOBRLIN_INSTALL_WORK}/plain)
set_tests_properties(install.plain_build_without_gtest PROPERTIES LABELS install TIMEOUT 1200)

# One version: what the programs say is the project's.
add_test(NAME install.version COMMAND kobrlin --version)
add_test(NAME install.scenario_version COMMAND kobrlin-scenario --version)
set_tests_properties(install.version PROPERTIES LABELS install PASS_REGULAR_EXPRESSION "^kobrlin ${PROJECT_VERSION}\n$")
set_tests_properties(install.scenario_version PROPERTIES LABELS install
                     PASS_REGULAR_EXPRESSION "^kobrlin-scenario ${PROJECT_VERSION}\n$")

# The Debian package, built by tools/deb.sh as a release builds it (Debian's compiler and flags),
# then checked by lintian and the validators, installed into a throwaway root, played and removed.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE _kobrlin_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
set(KOBRLIN_PACKAGE_WORK ${CMAKE_CURRENT_BINARY_DIR}/package-work)
set(KOBRLIN_TEST_DEB ${KOBRLIN_PACKAGE_WORK}/dist/kobrlin_${PROJECT_VERSION}_${_kobrlin_deb_arch}.deb)
add_test(NAME install.package_build
    COMMAND ${CMAKE_COMMAND} -E env KOBRLIN_JOBS=2 ${CMAKE_CURRENT_SOURCE_DIR}/tools/deb.sh
            ${KOBRLIN_PACKAGE_WORK}/build ${KOBRLIN_PACKAGE_WORK}/dist)
set_tests_properties(install.package_build PROPERTIES LABELS install TIMEOUT 1800 FIXTURES_SETUP kobrlin_deb)
add_test(NAME install.package_lintian_and_contents
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/check-package.sh ${KOBRLIN_TEST_DEB} ${PROJECT_VERSION}
            ${KOBRLIN_PACKAGE_WORK}/check)
set_tests_properties(install.package_lintian_and_contents PROPERTIES LABELS install TIMEOUT 300
                     FIXTURES_REQUIRED kobrlin_deb)
add_test(NAME install.package_installs_plays_and_removes
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/package-install.sh ${KOBRLIN_TEST_DEB} ${PROJECT_VERSION}
            ${KOBRLIN_PACKAGE_WORK}/root-test)
set_tests_properties(install.package_installs_plays_and_removes PROPERTIES LABELS install TIMEOUT 300 RUN_SERIAL TRUE
                     FIXTURES_REQUIRED kobrlin_deb)

# The score server's package, made as a release makes it (in a build folder of its own, so that it
# can be built beside the game's), checked, installed into a throwaway root, started and purged.
if(KOBRLIN_SCORES_BUILT)
    set(KOBRLIN_TEST_SCORES_DEB ${KOBRLIN_PACKAGE_WORK}/dist/kobrlin-scores_${PROJECT_VERSION}_${_kobrlin_deb_arch}.deb)
    add_test(NAME install.scores_package_build
        COMMAND ${CMAKE_COMMAND} -E env KOBRLIN_JOBS=2 KOBRLIN_DEB_PART=scores ${CMAKE_CURRENT_SOURCE_DIR}/tools/deb.sh
                ${KOBRLIN_PACKAGE_WORK}/build-scores ${KOBRLIN_PACKAGE_WORK}/dist)
    set_tests_properties(install.scores_package_build PROPERTIES LABELS install TIMEOUT 1800
                         FIXTURES_SETUP kobrlin_scores_deb)
    add_test(NAME install.scores_package_lintian_unit_and_start
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/check-scores-package.sh ${KOBRLIN_TEST_SCORES_DEB}
                ${PROJECT_VERSION} ${KOBRLIN_PACKAGE_WORK}/scores-check)
    set_tests_properties(install.scores_package_lintian_unit_and_start PROPERTIES LABELS install TIMEOUT 300
                         FIXTURES_REQUIRED kobrlin_scores_deb)
endif()

# CHANGELOG.md's reading: a table of changelogs, the outputs they give and the errors they stop at.
add_test(NAME install.changelog_reading
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/changelog-work
            -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/changelog-test.cmake)
set_tests_properties(install.changelog_reading PROPERTIES LABELS install)
