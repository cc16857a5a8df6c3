# The score server's tests: the real kobrlin-scores on 127.0.0.1, SQLite and a temporary
# PostgreSQL cluster of Debian's server.
if(NOT KOBRLIN_SCORES_BUILT)
    return()
endif()
file(GLOB KOBRLIN_SERVER_TESTS CONFIGURE_DEPENDS tests/server/*.cpp)
# The bot plays the genuine rounds the tests submit.
add_executable(kobrlin-server-tests ${KOBRLIN_SERVER_TESTS} tools/bot/Bot.cpp)
target_link_libraries(kobrlin-server-tests PRIVATE kobrlin_scores kobrlin_scenario kobrlin_platform PkgConfig::HTTPLIB GTest::gtest
                                                   GTest::gtest_main)
add_dependencies(kobrlin-server-tests kobrlin-scores kobrlin-scenario)
target_compile_definitions(kobrlin-server-tests PRIVATE KOBRLIN_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                                        KOBRLIN_SCORES_BINARY="$<TARGET_FILE:kobrlin-scores>"
                                                        KOBRLIN_SCENARIO_BINARY="$<TARGET_FILE:kobrlin-scenario>")
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/server-work)
gtest_discover_tests(kobrlin-server-tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/server-work PROPERTIES LABELS server TIMEOUT 300)
