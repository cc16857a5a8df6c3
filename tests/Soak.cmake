# Long play and bad data: the autoplay bot's rounds, broken data files tried in the game,
# a lost sound device, the game with no sound device in a real window. Label `soak`.

if(TARGET kobrlin-bot)
    set(_soak_run ${CMAKE_CURRENT_SOURCE_DIR}/tests/soak/run_bot.sh $<TARGET_FILE:kobrlin-bot>)
    add_test(NAME soak.bot_scores_best_possible
        COMMAND ${_soak_run} ${CMAKE_CURRENT_BINARY_DIR}/soak-work/best --rounds 3 --seed 7)
    add_test(NAME soak.fifty_rounds
        COMMAND ${_soak_run} ${CMAKE_CURRENT_BINARY_DIR}/soak-work/fifty --rounds 50 --seed 2024 --quiet)
    set_tests_properties(soak.bot_scores_best_possible PROPERTIES LABELS soak TIMEOUT 300)
    set_tests_properties(soak.fifty_rounds PROPERTIES LABELS soak TIMEOUT 1200)
endif()

file(GLOB _baddata_sources CONFIGURE_DEPENDS tests/baddata/*.cpp)
add_executable(kobrlin-baddata-tests ${_baddata_sources})
target_link_libraries(kobrlin-baddata-tests PRIVATE kobrlin_core GTest::gtest GTest::gtest_main)
target_compile_definitions(kobrlin-baddata-tests PRIVATE
    KOBRLIN_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    KOBRLIN_SCENARIO_EXE="$<TARGET_FILE:kobrlin-scenario>"
    KOBRLIN_BADDATA_WORK="${CMAKE_CURRENT_BINARY_DIR}/baddata-work")
add_dependencies(kobrlin-baddata-tests kobrlin-scenario)
gtest_discover_tests(kobrlin-baddata-tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS soak TIMEOUT 300)
