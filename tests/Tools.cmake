# The sound tools' yardsticks (loudness, pitch, bands) on signals with known answers. Label
# `tools`; skipped where Debian's python3-numpy is missing.
add_test(NAME tools.sound_measures COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tools/assets/sounds/test_measure.py)
set_tests_properties(tools.sound_measures PROPERTIES LABELS tools SKIP_RETURN_CODE 77 TIMEOUT 300
                     ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
