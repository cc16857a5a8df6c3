# Unit tests link the core only. Threaded tests (tests/threads) are also the whole of a
# ThreadSanitizer build. Fuzz targets (tests/fuzz/fuzz_*.cpp) need clang's libFuzzer.
find_package(GTest)
if(NOT GTest_FOUND)
    message(STATUS "GoogleTest not found: the tests are not built (install libgtest-dev, or run ./test)")
    return()
endif()
include(GoogleTest)

file(GLOB KOBRLIN_THREAD_TESTS CONFIGURE_DEPENDS tests/threads/*.cpp)
if(KOBRLIN_THREAD_TESTS)
    add_executable(kobrlin-thread-tests ${KOBRLIN_THREAD_TESTS})
    target_link_libraries(kobrlin-thread-tests PRIVATE kobrlin_core GTest::gtest GTest::gtest_main)
    target_compile_definitions(kobrlin-thread-tests PRIVATE KOBRLIN_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    gtest_discover_tests(kobrlin-thread-tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS threads)
endif()

if(KOBRLIN_TSAN)
    return()
endif()

file(GLOB KOBRLIN_UNIT_TESTS CONFIGURE_DEPENDS tests/unit/*.cpp)
add_executable(kobrlin-tests ${KOBRLIN_UNIT_TESTS})
target_link_libraries(kobrlin-tests PRIVATE kobrlin_core GTest::gtest GTest::gtest_main)
target_compile_definitions(kobrlin-tests PRIVATE KOBRLIN_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
gtest_discover_tests(kobrlin-tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS unit)

# In-process tests of the real window object through the scenario runner.
file(GLOB KOBRLIN_INTEGRATION_TESTS CONFIGURE_DEPENDS tests/integration/*.cpp)
if(KOBRLIN_INTEGRATION_TESTS)
    add_executable(kobrlin-integration-tests ${KOBRLIN_INTEGRATION_TESTS} tools/bot/Bot.cpp)
    target_link_libraries(kobrlin-integration-tests PRIVATE kobrlin_scenario kobrlin_platform GTest::gtest GTest::gtest_main)
    target_compile_definitions(kobrlin-integration-tests PRIVATE KOBRLIN_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                                             $<$<BOOL:${LIBCURL_FOUND}>:KOBRLIN_SHARED_SCORES_TESTED=1>)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/integration-work)
    gtest_discover_tests(kobrlin-integration-tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/integration-work PROPERTIES LABELS integration)
endif()

# Scenario scripts: tests/scenarios/<name>.scn played by the runner, output compared with
# <name>.expected. The runner runs in a scratch folder holding a copy of the fixture data.
file(GLOB KOBRLIN_SCENARIOS CONFIGURE_DEPENDS tests/scenarios/*.scn)
foreach(script ${KOBRLIN_SCENARIOS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME scenario.${name}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/run_scenario.sh $<TARGET_FILE:kobrlin-scenario> ${script}
                ${CMAKE_CURRENT_BINARY_DIR}/scenario-work/${name})
    set_tests_properties(scenario.${name} PROPERTIES LABELS scenario)
endforeach()

# Arguments and inputs the runner refuses with one line and a status, in bounded time and memory.
add_test(NAME scenario.hostile_arguments
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/scenarios/hostile_arguments.sh $<TARGET_FILE:kobrlin-scenario>
            ${CMAKE_CURRENT_BINARY_DIR}/scenario-work/hostile_arguments)
set_tests_properties(scenario.hostile_arguments PROPERTIES LABELS scenario TIMEOUT 300)

# The kicks are one table (tests/scenarios/kicks.table): a test per row.
set(KOBRLIN_KICK_TABLE ${CMAKE_CURRENT_SOURCE_DIR}/tests/scenarios/kicks.table)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KOBRLIN_KICK_TABLE})
file(STRINGS ${KOBRLIN_KICK_TABLE} _kick_rows REGEX "^[a-z]")
foreach(row ${_kick_rows})
    string(REGEX MATCH "^[a-z_]+" kick ${row})
    add_test(NAME scenario.kick_${kick}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/scenarios/kick_table.sh $<TARGET_FILE:kobrlin-scenario>
                ${KOBRLIN_KICK_TABLE} ${kick} ${CMAKE_CURRENT_BINARY_DIR}/scenario-work/kick_${kick})
    set_tests_properties(scenario.kick_${kick} PROPERTIES LABELS scenario)
endforeach()

if(KOBRLIN_FUZZ)
    file(GLOB KOBRLIN_FUZZERS CONFIGURE_DEPENDS tests/fuzz/fuzz_*.cpp)
    foreach(src ${KOBRLIN_FUZZERS})
        get_filename_component(name ${src} NAME_WE)
        add_executable(${name} ${src})
        target_link_libraries(${name} PRIVATE kobrlin_core)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/${name})
        add_test(NAME fuzz.${name}
            COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                    ${CMAKE_CURRENT_SOURCE_DIR}/tests/run_fuzzer.sh $<TARGET_FILE:${name}> ${corpus}
                    ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/seeds/${name} ${KOBRLIN_FUZZ_SECONDS})
        set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
    endforeach()
endif()

# Optional extra tests (smoke tests in a real window, install checks, ...).
file(GLOB KOBRLIN_EXTRA_TEST_FILES CONFIGURE_DEPENDS tests/*.cmake)
foreach(f ${KOBRLIN_EXTRA_TEST_FILES})
    include(${f})
endforeach()

# The code's layout is .clang-format's: one unformatted source fails the suite.
find_program(KOBRLIN_CLANG_FORMAT clang-format-14)
if(KOBRLIN_CLANG_FORMAT AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/.git)
    add_test(NAME style.clang-format COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/style/check_format.sh)
    set_tests_properties(style.clang-format PROPERTIES LABELS style)
endif()
# A lower layer never includes a higher one (the order is the script's).
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/.git)
    add_test(NAME style.layers COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/style/check_layers.sh)
    set_tests_properties(style.layers PROPERTIES LABELS style)
endif()
# docs/architecture.md names every folder and unit of the tree, and nothing that is gone.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/.git)
    add_test(NAME style.architecture_map COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/style/check_architecture_map.sh)
    set_tests_properties(style.architecture_map PROPERTIES LABELS style)
endif()
