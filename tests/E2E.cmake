# End to end: the real game's sound, recorded by SDL's disk audio driver in a real X window,
# checked against an independent decode of the music. Label `e2e`.
add_executable(kobrlin-reference-decode tests/e2e/reference_decode.cpp)
target_link_libraries(kobrlin-reference-decode PRIVATE PkgConfig::VORBISFILE)
add_executable(kobrlin-match-pcm tests/e2e/match_pcm.cpp)

add_test(NAME e2e.music_reaches_output
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/music.sh $<TARGET_FILE:kobrlin>
            $<TARGET_FILE:kobrlin-reference-decode> $<TARGET_FILE:kobrlin-match-pcm>
            ${CMAKE_CURRENT_BINARY_DIR}/e2e-work/music)
set_tests_properties(e2e.music_reaches_output PROPERTIES LABELS e2e TIMEOUT 300 RUN_SERIAL TRUE)

# The matcher's own verdicts on doctored recordings.
add_executable(kobrlin-e2e-tests tests/e2e/MatchPcmTest.cpp)
target_link_libraries(kobrlin-e2e-tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(kobrlin-e2e-tests PRIVATE KOBRLIN_MATCH_PCM="$<TARGET_FILE:kobrlin-match-pcm>")
add_dependencies(kobrlin-e2e-tests kobrlin-match-pcm)
gtest_discover_tests(kobrlin-e2e-tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS e2e)

# The shared high scores: the game in a real window with settings.ini naming a real kobrlin-scores
# on 127.0.0.1; the round it plays is on the server's table with the score it saved.
if(TARGET kobrlin-scores)
    add_test(NAME e2e.shared_scores
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/shared_scores.sh $<TARGET_FILE:kobrlin>
                $<TARGET_FILE:kobrlin-scores> ${CMAKE_CURRENT_BINARY_DIR}/e2e-work/shared_scores)
    set_tests_properties(e2e.shared_scores PROPERTIES LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE)
endif()

# The day's round: the game in a real window against a real kobrlin-scores; the first round of the
# day on the day's board, the next practice and never sent, the card turned to the day's board.
if(TARGET kobrlin-scores)
    add_test(NAME e2e.daily_round
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/daily_round.sh $<TARGET_FILE:kobrlin>
                $<TARGET_FILE:kobrlin-scores> ${CMAKE_CURRENT_BINARY_DIR}/e2e-work/daily_round)
    set_tests_properties(e2e.daily_round PROPERTIES LABELS e2e TIMEOUT 180 RUN_SERIAL TRUE)
endif()
