# The browser build (tools/cross/web.sh) played in Debian's headless chromium through the DevTools
# protocol (tests/web). Label `web`. The first build of the libraries takes minutes; later ones reuse
# the cache outside the clone.
find_program(KOBRLIN_NODE node)
find_program(KOBRLIN_EMCC emcc)
find_program(KOBRLIN_CHROMIUM chromium)
if(KOBRLIN_NODE AND KOBRLIN_EMCC AND KOBRLIN_CHROMIUM AND NOT EMSCRIPTEN)
    add_test(NAME web.build
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/cross/web.sh ${CMAKE_CURRENT_BINARY_DIR}/web-build
                ${CMAKE_CURRENT_BINARY_DIR}/web-dist)
    set_tests_properties(web.build PROPERTIES LABELS web FIXTURES_SETUP web TIMEOUT 2400)
    add_test(NAME web.browser_plays_and_keeps_the_record
        COMMAND ${KOBRLIN_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/browser-test.js
                ${CMAKE_CURRENT_BINARY_DIR}/web-dist $<TARGET_FILE:kobrlin-scenario>
                ${CMAKE_CURRENT_BINARY_DIR}/web-work)
    set_tests_properties(web.browser_plays_and_keeps_the_record PROPERTIES
        LABELS web FIXTURES_REQUIRED web TIMEOUT 300 RUN_SERIAL TRUE)
    add_test(NAME web.two_tabs_keep_every_round
        COMMAND ${KOBRLIN_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/two-tabs-test.js
                ${CMAKE_CURRENT_BINARY_DIR}/web-dist ${CMAKE_CURRENT_BINARY_DIR}/web-two-tabs)
    set_tests_properties(web.two_tabs_keep_every_round PROPERTIES
        LABELS web FIXTURES_REQUIRED web TIMEOUT 600 RUN_SERIAL TRUE)
    add_test(NAME web.gift_draws
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/cross/gift_draws.sh web $<TARGET_FILE:kobrlin-draws>
                ${CMAKE_CURRENT_BINARY_DIR}/web-draws)
    set_tests_properties(web.gift_draws PROPERTIES LABELS web TIMEOUT 600)
    add_test(NAME web.phone_plays_by_touch_and_works_offline
        COMMAND ${KOBRLIN_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/phone-test.js
                ${CMAKE_CURRENT_BINARY_DIR}/web-dist $<TARGET_FILE:kobrlin-scenario>
                ${CMAKE_CURRENT_BINARY_DIR}/web-phone $<TARGET_FILE:kobrlin-bot>)
    set_tests_properties(web.phone_plays_by_touch_and_works_offline PROPERTIES
        LABELS web FIXTURES_REQUIRED web TIMEOUT 400 RUN_SERIAL TRUE)
    if(TARGET kobrlin-scores)
        add_test(NAME web.page_on_a_score_server_sends_its_round
            COMMAND ${KOBRLIN_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/shared-scores-test.js
                    ${CMAKE_CURRENT_BINARY_DIR}/web-dist $<TARGET_FILE:kobrlin-scores> ${CMAKE_CURRENT_BINARY_DIR}/web-shared)
        set_tests_properties(web.page_on_a_score_server_sends_its_round PROPERTIES
            LABELS web FIXTURES_REQUIRED web TIMEOUT 300 RUN_SERIAL TRUE)
        add_test(NAME web.phone_reaches_the_days_round_by_touch
            COMMAND ${KOBRLIN_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/daily-round-test.js
                    ${CMAKE_CURRENT_BINARY_DIR}/web-dist $<TARGET_FILE:kobrlin-scores> ${CMAKE_CURRENT_BINARY_DIR}/web-daily)
        set_tests_properties(web.phone_reaches_the_days_round_by_touch PROPERTIES
            LABELS web FIXTURES_REQUIRED web TIMEOUT 300 RUN_SERIAL TRUE)
    endif()
    add_test(NAME web.files_come_in_stages_and_a_round_waits_for_its_own
        COMMAND ${KOBRLIN_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/stages-test.js
                ${CMAKE_CURRENT_BINARY_DIR}/web-dist ${CMAKE_CURRENT_BINARY_DIR}/web-stages)
    set_tests_properties(web.files_come_in_stages_and_a_round_waits_for_its_own PROPERTIES
        LABELS web FIXTURES_REQUIRED web TIMEOUT 300 RUN_SERIAL TRUE)
    add_test(NAME web.thumb_reaches_every_target_on_phone_and_tablet
        COMMAND ${KOBRLIN_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/thumb-test.js
                ${CMAKE_CURRENT_BINARY_DIR}/web-dist ${CMAKE_CURRENT_BINARY_DIR}/web-thumb $<TARGET_FILE:kobrlin-bot>)
    set_tests_properties(web.thumb_reaches_every_target_on_phone_and_tablet PROPERTIES
        LABELS web FIXTURES_REQUIRED web TIMEOUT 600 RUN_SERIAL TRUE)
    add_test(NAME web.about_line_names_version_and_licences
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/about.sh ${CMAKE_CURRENT_BINARY_DIR}/web-dist ${PROJECT_VERSION})
    set_tests_properties(web.about_line_names_version_and_licences PROPERTIES LABELS web FIXTURES_REQUIRED web)
endif()
