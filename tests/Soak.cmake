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
gtest_discover_tests(kobrlin-baddata-tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS soak TIMEOUT 300)

# Seeds of fuzz_font are digit subsets of thorazin and DejaVu Sans Bold (fontTools.subset).
# The font fuzz target needs SDL_ttf, so it links the platform library and is not one of the
# tests/fuzz glob's core-only targets.
if(KOBRLIN_FUZZ)
    add_executable(fuzz_font tests/fuzz-platform/fuzz_font.cpp)
    target_link_libraries(fuzz_font PRIVATE kobrlin_platform)
    target_link_options(fuzz_font PRIVATE -fsanitize=fuzzer)
    add_test(NAME fuzz.fuzz_font
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                ${CMAKE_CURRENT_SOURCE_DIR}/tests/run_fuzzer.sh $<TARGET_FILE:fuzz_font>
                ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/fuzz_font
                ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/seeds/fuzz_font ${KOBRLIN_FUZZ_SECONDS})
    set_tests_properties(fuzz.fuzz_font PROPERTIES LABELS fuzz)
endif()

# In-process tests that play the game with the bot on SDL's audio layer.
file(GLOB _soak_sources CONFIGURE_DEPENDS tests/soak/*.cpp)
if(_soak_sources)
    add_executable(kobrlin-soak-tests ${_soak_sources} tools/bot/Bot.cpp)
    target_link_libraries(kobrlin-soak-tests PRIVATE kobrlin_scenario kobrlin_platform GTest::gtest GTest::gtest_main)
    target_compile_definitions(kobrlin-soak-tests PRIVATE KOBRLIN_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        KOBRLIN_SOAK_WORK="${CMAKE_CURRENT_BINARY_DIR}/soak-work")
    gtest_discover_tests(kobrlin-soak-tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS soak TIMEOUT 300)
endif()

# No sound device: an unknown audio driver (SDL cannot start audio at all) and ALSA with no
# sound card (the device does not open).
foreach(driver nosuchdriver alsa)
    add_test(NAME soak.no_sound_device_${driver}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/soak/nodevice.sh $<TARGET_FILE:kobrlin>
                ${CMAKE_CURRENT_BINARY_DIR}/soak-work/nodevice-${driver} ${driver})
    set_tests_properties(soak.no_sound_device_${driver} PROPERTIES LABELS soak TIMEOUT 120 RUN_SERIAL TRUE)
endforeach()
