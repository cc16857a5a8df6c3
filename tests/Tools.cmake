# The sound tools' yardsticks (loudness, pitch, bands) on signals with known answers. Label
# `tools`; skipped where Debian's python3-numpy is missing.
add_test(NAME tools.sound_measures COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tools/assets/sounds/test_measure.py)
set_tests_properties(tools.sound_measures PROPERTIES LABELS tools SKIP_RETURN_CODE 77 TIMEOUT 300
                     ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")

# kobrlin-bot plays in a folder of its own and writes nothing but what it is asked to.
if(TARGET kobrlin-bot)
    add_test(NAME tools.bot_writes_only_its_files
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/tools/bot_writes_only_its_files.sh $<TARGET_FILE:kobrlin-bot>
                ${CMAKE_CURRENT_BINARY_DIR}/tools-work/bot)
    set_tests_properties(tools.bot_writes_only_its_files PROPERTIES LABELS tools TIMEOUT 300)
endif()
