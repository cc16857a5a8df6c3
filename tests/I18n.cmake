# The message catalogue against the sources: every marked text in the template, every template
# text translated into every language.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/.git)
    add_test(NAME i18n.template COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/i18n/check-template.sh)
    set_tests_properties(i18n.template PROPERTIES LABELS i18n)
endif()

# The web page chooses the language the game would, over the game's table.
find_program(KOBRLIN_I18N_NODE node)
if(KOBRLIN_I18N_NODE)
    add_test(NAME i18n.page_chooses_the_games_language
        COMMAND ${KOBRLIN_I18N_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/i18n/page-language.js
                $<TARGET_FILE:kobrlin-page-languages> ${CMAKE_CURRENT_SOURCE_DIR}/web/language.js)
    set_tests_properties(i18n.page_chooses_the_games_language PROPERTIES LABELS i18n)
endif()
