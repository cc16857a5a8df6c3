# The game in a real X window under Xvfb.
add_test(NAME smoke.window
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/smoke/window.sh $<TARGET_FILE:kobrlin>
            ${CMAKE_CURRENT_BINARY_DIR}/smoke-work/window)
set_tests_properties(smoke.window PROPERTIES LABELS smoke TIMEOUT 120 RUN_SERIAL TRUE)

# F11 and F10 with no window manager, on a screen where twice the window does not fit.
add_test(NAME smoke.window_sizes
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/smoke/window_sizes.sh $<TARGET_FILE:kobrlin>
            ${CMAKE_CURRENT_BINARY_DIR}/smoke-work/window_sizes)
set_tests_properties(smoke.window_sizes PROPERTIES LABELS smoke TIMEOUT 120 RUN_SERIAL TRUE)

# The game's language from the environment, and --lang over it.
add_test(NAME smoke.language
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/smoke/language.sh $<TARGET_FILE:kobrlin>
            $<TARGET_FILE:kobrlin-scenario> ${CMAKE_CURRENT_BINARY_DIR}/smoke-work/language)
set_tests_properties(smoke.language PROPERTIES LABELS smoke TIMEOUT 180 RUN_SERIAL TRUE)

# No display: a clear message and a non-zero exit, unless a video driver was chosen.
add_test(NAME smoke.no_display
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/smoke/no_display.sh $<TARGET_FILE:kobrlin>
            ${CMAKE_CURRENT_BINARY_DIR}/smoke-work/no_display)
set_tests_properties(smoke.no_display PROPERTIES LABELS smoke TIMEOUT 120)

add_test(NAME smoke.replay
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/smoke/replay.sh $<TARGET_FILE:kobrlin>
            $<TARGET_FILE:kobrlin-scenario> ${CMAKE_CURRENT_BINARY_DIR}/smoke-work/replay)
set_tests_properties(smoke.replay PROPERTIES LABELS smoke TIMEOUT 180 RUN_SERIAL TRUE)

# Two real windows on one data folder finishing rounds together keep both rounds.
add_test(NAME smoke.two_windows_keep_both_rounds
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/smoke/two_windows.sh $<TARGET_FILE:kobrlin>
            ${CMAKE_CURRENT_BINARY_DIR}/smoke-work/two_windows)
set_tests_properties(smoke.two_windows_keep_both_rounds PROPERTIES LABELS smoke TIMEOUT 300 RUN_SERIAL TRUE)
