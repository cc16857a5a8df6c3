# The message catalogue against the sources: every marked text in the template, every template
# text translated into English.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/.git)
    add_test(NAME i18n.template COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/i18n/check-template.sh)
    set_tests_properties(i18n.template PROPERTIES LABELS i18n)
endif()
