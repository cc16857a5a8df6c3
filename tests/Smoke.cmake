# The game in a real X window under Xvfb.
add_test(NAME smoke.window
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/smoke/window.sh $<TARGET_FILE:kobrlin>
            ${CMAKE_CURRENT_BINARY_DIR}/smoke-work/window)
set_tests_properties(smoke.window PROPERTIES LABELS smoke TIMEOUT 120 RUN_SERIAL TRUE)
