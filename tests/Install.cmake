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
