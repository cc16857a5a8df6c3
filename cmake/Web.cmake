# The browser build (under emcmake, by tools/cross/web.sh): kobrlin.js, kobrlin.wasm and kobrlin.data,
# the files the game reads preloaded into its in-memory file system at the paths it reads them from.
# The page around them (web/index.html) comes from web.sh.
set(KOBRLIN_WEB_FONT_DIR "" CACHE PATH "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf for the page")
set(_kobrlin_preload)
foreach(f cursor.cur thorazin.ttf data.dat)
    # The lettering face as the page cuts it down (tools/cross/web.sh), where it does.
    if(KOBRLIN_WEB_FONT_DIR AND EXISTS ${KOBRLIN_WEB_FONT_DIR}/${f})
        list(APPEND _kobrlin_preload "SHELL:--preload-file ${KOBRLIN_WEB_FONT_DIR}/${f}@/data/${f}")
    else()
        list(APPEND _kobrlin_preload "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/data/${f}@/data/${f}")
    endif()
endforeach()
# The music (web/music.ogg, at the browser's lower rate) is not among them: the page fetches it
# last, once the menu is up, and the game starts it when it arrives (web.sh puts it beside the page).
# The window's sans-serif face, where the desktop finds it. (SHELL: keeps CMake from merging the
# repeated --preload-file.)
if(KOBRLIN_WEB_FONT_DIR)
    foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
        list(APPEND _kobrlin_preload
             "SHELL:--preload-file ${KOBRLIN_WEB_FONT_DIR}/${f}@/usr/share/fonts/truetype/dejavu/${f}")
    endforeach()
endif()
target_link_options(kobrlin PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -lidbfs.js
    ${_kobrlin_preload})
