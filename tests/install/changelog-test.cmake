# The reading of CHANGELOG.md (cmake/Changelog.cmake): a table of changelogs and what each gives,
# the Debian changelog and the AppStream releases, or the configure error it must stop with.
#   cmake -DSOURCE_DIR=... -DWORK=... -P changelog-test.cmake
# With -DCASE=NAME it reads that case's file alone (the failing cases run so, in a child process).
include(${SOURCE_DIR}/cmake/Changelog.cmake)
set(maintainer "Tester <tester@example.org>")

if(DEFINED CASE)
    set(PROJECT_VERSION ${VERSION})
    kobrlin_read_changelog(${WORK}/${CASE}.md "${maintainer}")
    return()
endif()

file(REMOVE_RECURSE ${WORK})
set(failures 0)
macro(fail message)
    message("FAIL: ${message}")
    math(EXPR failures "${failures} + 1")
endmacro()

# --- two releases, newest first, with text that XML must escape and CMake must not split ---
file(WRITE ${WORK}/two.md "# Changes

Anything above the first release is the introduction.

## 1.1.0 (2027-02-28)

- Gifts & games <fast>; [more] of them.
  Second line of it.
- Another point.

Česky:

- Dárky & hry; [více].

## 1.0.0 (2024-02-29)

- First.

Česky:

- První.
")
set(PROJECT_VERSION 1.1.0)
kobrlin_read_changelog(${WORK}/two.md "${maintainer}")
set(expected_debian "kobrlin (1.1.0) unstable; urgency=medium

  * Gifts & games <fast>; [more] of them.
    Second line of it.
  * Another point.

 -- Tester <tester@example.org>  Sun, 28 Feb 2027 00:00:00 +0000

kobrlin (1.0.0) unstable; urgency=medium

  * First.

 -- Tester <tester@example.org>  Thu, 29 Feb 2024 00:00:00 +0000
")
set(expected_appstream "    <release version=\"1.1.0\" date=\"2027-02-28\">
      <description>
        <ul>
          <li>Gifts &amp; games &lt;fast&gt;; [more] of them. Second line of it.</li>
          <li>Another point.</li>
          <li xml:lang=\"cs\">Dárky &amp; hry; [více].</li>
        </ul>
      </description>
    </release>
    <release version=\"1.0.0\" date=\"2024-02-29\">
      <description>
        <ul>
          <li>First.</li>
          <li xml:lang=\"cs\">První.</li>
        </ul>
      </description>
    </release>
")
if(NOT KOBRLIN_DEBIAN_CHANGELOG STREQUAL expected_debian)
    fail("Debian changelog:\n${KOBRLIN_DEBIAN_CHANGELOG}\nexpected:\n${expected_debian}")
endif()
if(NOT KOBRLIN_APPSTREAM_RELEASES STREQUAL expected_appstream)
    fail("AppStream releases:\n${KOBRLIN_APPSTREAM_RELEASES}\nexpected:\n${expected_appstream}")
endif()
file(WRITE ${WORK}/two.changelog "${KOBRLIN_DEBIAN_CHANGELOG}")
find_program(parse dpkg-parsechangelog)
if(parse)
    execute_process(COMMAND ${parse} -l ${WORK}/two.changelog -S Version OUTPUT_VARIABLE version
                    ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT version STREQUAL "1.1.0" OR NOT errors STREQUAL "")
        fail("dpkg-parsechangelog reads version '${version}': ${errors}")
    endif()
endif()

# --- the Debian changelog's day of the week, across leap days and centuries ---
foreach(row "2024 2 29 Thu" "2026 12 16 Wed" "2000 1 1 Sat" "1999 12 31 Fri" "2100 3 1 Mon" "2026 1 1 Thu")
    string(REPLACE " " ";" row "${row}")
    list(GET row 0 year)
    list(GET row 1 month)
    list(GET row 2 day)
    list(GET row 3 expected)
    _kobrlin_weekday(${year} ${month} ${day} weekday)
    if(NOT weekday STREQUAL expected)
        fail("${year}-${month}-${day} is a ${expected}, not a ${weekday}")
    endif()
endforeach()

# --- changelogs the build must refuse: name, project version, text, the error's words ---
set(cases
    "stale|1.2.0|## 1.1.0 (2026-01-01)\n\n- A.\n\nČesky:\n\n- A.\n|the newest release is 1.1.0, the project is 1.2.0"
    "no_czech|1.0.0|## 1.0.0 (2026-01-01)\n\n- A.\n|needs points in English and in Czech"
    "no_english|1.0.0|## 1.0.0 (2026-01-01)\n\nČesky:\n\n- A.\n|needs points in English and in Czech"
    "bad_heading|1.0.0|## 1.0 (2026-01-01)\n\n- A.\n|a release heading must read"
    "bad_date|1.0.0|## 1.0.0 (1.1.2026)\n\n- A.\n|a release heading must read"
    "stray_text|1.0.0|## 1.0.0 (2026-01-01)\n\nA point without its dash.\n|a point starts with '- '"
    "no_release|1.0.0|# Changes\n\nNothing yet.\n|no release")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 version)
    list(GET case 2 text)
    list(GET case 3 words)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE ${WORK}/${name}.md "${text}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DWORK=${WORK} -DCASE=${name}
                            -DVERSION=${version} -P ${CMAKE_CURRENT_LIST_FILE}
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    string(REGEX REPLACE "[ \n]+" " " errors "${errors}") # CMake wraps its messages
    string(FIND "${errors}" "${words}" at)
    if(result EQUAL 0 OR at EQUAL -1)
        fail("${name}: expected an error saying '${words}', got status ${result}: ${errors}")
    endif()
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} failure(s)")
endif()
message("changelog reading: ok")
