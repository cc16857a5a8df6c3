# The Windows build: kobrlin.exe cross-built with mingw-w64 and packaged (tools/cross/windows.sh),
# then the packaged folder run under Wine in Xvfb. Label `wine` (ctest -L wine runs them alone).
# The libraries are built once into ~/.cache/kobrlin-cross; the Wine prefix lives here.
if(WIN32)
    return()
endif()
set(KOBRLIN_WINE_WORK ${CMAKE_CURRENT_BINARY_DIR}/wine-work)
set(KOBRLIN_WINDOWS_FOLDER ${KOBRLIN_WINE_WORK}/dist/kobrlin)
set(KOBRLIN_WINE_PREFIX ${KOBRLIN_WINE_WORK}/prefix)

add_test(NAME wine.cross_build
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/cross/windows.sh ${KOBRLIN_WINE_WORK}/build ${KOBRLIN_WINE_WORK}/dist)
set_tests_properties(wine.cross_build PROPERTIES LABELS wine TIMEOUT 1800 FIXTURES_SETUP kobrlin_exe)

add_test(NAME wine.package
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/wine/package.sh ${KOBRLIN_WINE_WORK}/dist)
set_tests_properties(wine.package PROPERTIES LABELS wine FIXTURES_REQUIRED kobrlin_exe)

add_test(NAME wine.prefix COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/wine/prefix.sh ${KOBRLIN_WINE_PREFIX})
set_tests_properties(wine.prefix PROPERTIES LABELS wine TIMEOUT 600 FIXTURES_SETUP wine_prefix)

add_test(NAME wine.play_save_exit
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/wine/play.sh ${KOBRLIN_WINDOWS_FOLDER}
            $<TARGET_FILE:kobrlin-scenario> ${KOBRLIN_WINE_PREFIX} ${KOBRLIN_WINE_WORK}/play)
set_tests_properties(wine.play_save_exit PROPERTIES LABELS wine TIMEOUT 600 RUN_SERIAL TRUE
                     FIXTURES_REQUIRED "kobrlin_exe;wine_prefix")

add_test(NAME wine.music_reaches_output
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/wine/music.sh ${KOBRLIN_WINDOWS_FOLDER}
            $<TARGET_FILE:kobrlin-reference-decode> $<TARGET_FILE:kobrlin-match-pcm> ${KOBRLIN_WINE_PREFIX}
            ${KOBRLIN_WINE_WORK}/music)
set_tests_properties(wine.music_reaches_output PROPERTIES LABELS wine TIMEOUT 600 RUN_SERIAL TRUE
                     FIXTURES_REQUIRED "kobrlin_exe;wine_prefix")

add_test(NAME wine.language
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/wine/language.sh ${KOBRLIN_WINDOWS_FOLDER}
            $<TARGET_FILE:kobrlin-scenario> ${KOBRLIN_WINE_PREFIX} ${KOBRLIN_WINE_WORK}/language)
set_tests_properties(wine.language PROPERTIES LABELS wine TIMEOUT 600 RUN_SERIAL TRUE
                     FIXTURES_REQUIRED "kobrlin_exe;wine_prefix")

# A user whose name has Czech letters: the settings land in that user's own folder. Its own prefix.
add_test(NAME wine.czech_user_name
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/wine/czech_user.sh ${KOBRLIN_WINDOWS_FOLDER}
            ${KOBRLIN_WINE_WORK}/prefix-jiri ${KOBRLIN_WINE_WORK}/czech-user)
set_tests_properties(wine.czech_user_name PROPERTIES LABELS wine TIMEOUT 900 RUN_SERIAL TRUE
                     FIXTURES_REQUIRED kobrlin_exe)

# An install folder with Czech letters, under a UTF-8 locale and under a Czech one never generated.
add_test(NAME wine.czech_install_folder
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/wine/czech_folder.sh ${KOBRLIN_WINDOWS_FOLDER} ${KOBRLIN_WINE_PREFIX}
            ${KOBRLIN_WINE_WORK}/czech-folder)
set_tests_properties(wine.czech_install_folder PROPERTIES LABELS wine TIMEOUT 600 RUN_SERIAL TRUE
                     FIXTURES_REQUIRED "kobrlin_exe;wine_prefix")

add_test(NAME wine.gift_draws
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/cross/gift_draws.sh windows $<TARGET_FILE:kobrlin-draws>
            ${KOBRLIN_WINE_WORK}/draws ${KOBRLIN_WINE_PREFIX})
set_tests_properties(wine.gift_draws PROPERTIES LABELS wine TIMEOUT 600 FIXTURES_REQUIRED wine_prefix)

# The shared high scores: kobrlin.exe with settings.ini naming a real kobrlin-scores on 127.0.0.1
# (SQLite), then a hostile server.
if(TARGET kobrlin-scores)
    add_test(NAME wine.shared_scores
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/wine/shared_scores.sh ${KOBRLIN_WINDOWS_FOLDER}
                $<TARGET_FILE:kobrlin-scores> ${KOBRLIN_WINE_PREFIX} ${KOBRLIN_WINE_WORK}/shared-scores)
    set_tests_properties(wine.shared_scores PROPERTIES LABELS wine TIMEOUT 600 RUN_SERIAL TRUE
                         FIXTURES_REQUIRED "kobrlin_exe;wine_prefix")
endif()
