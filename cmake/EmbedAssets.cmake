# Builds every asset file named in assets/CatalogueTables.h, assets/SoundTakes.h (the rewards'
# further takes, in the browser too) and i18n/LanguageTable.h (the languages' picture twins) into
# the program: one generated
# C++ source whose top-level asm pulls each file in with .incbin, plus a sorted index that
# embeddedAsset() (base/Embedded.h) searches. The list comes from the catalogue tables, so
# a file the catalogue needs and nobody drew is a build error that names the file.
# The message catalogues (po/<lang>.po) are compiled with msgfmt into the build folder and
# embedded as messages/<lang>.mo.
set(KOBRLIN_ASSET_DIR ${CMAKE_CURRENT_SOURCE_DIR}/assets)
set(KOBRLIN_ASSET_TABLES ${KOBRLIN_ASSET_DIR}/CatalogueTables.h ${KOBRLIN_ASSET_DIR}/SoundTakes.h
                         ${CMAKE_CURRENT_SOURCE_DIR}/i18n/LanguageTable.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KOBRLIN_ASSET_TABLES})

set(_kobrlin_tables)
foreach(table ${KOBRLIN_ASSET_TABLES})
    file(READ ${table} _kobrlin_table)
    string(APPEND _kobrlin_tables "${_kobrlin_table}")
endforeach()
string(REGEX MATCHALL "\"(sprites|pictures|sounds|icon|replays)/[^\"]+\"" _kobrlin_quoted "${_kobrlin_tables}")
set(_kobrlin_assets)
foreach(q ${_kobrlin_quoted})
    string(REPLACE "\"" "" path "${q}")
    list(APPEND _kobrlin_assets "${path}")
endforeach()
list(REMOVE_DUPLICATES _kobrlin_assets)
# The browser's page brings the sprites, the lettered pictures and the round's effects in stages
# beside the program (tools/cross/web.sh packs them by `kobrlin-page-languages --stages`), each
# language's pictures only to its players: the program keeps the icon, the demo, the catalogues
# and the menu's two blips.
set(KOBRLIN_STAGED_ASSETS)
if(EMSCRIPTEN)
    set(_kobrlin_kept)
    foreach(path ${_kobrlin_assets})
        if(path MATCHES "^(icon|replays)/" OR path MATCHES "^sounds/(click|over)\\.wav$")
            list(APPEND _kobrlin_kept ${path})
        else()
            list(APPEND KOBRLIN_STAGED_ASSETS ${path})
        endif()
    endforeach()
    set(_kobrlin_assets ${_kobrlin_kept})
endif()
if(NOT _kobrlin_assets)
    message(FATAL_ERROR "No asset paths found in ${KOBRLIN_ASSET_TABLES}")
endif()
set(_kobrlin_embeds)
# The browser's effects travel as Ogg Vorbis (a sixth of the gzipped WAVs), under the WAV's name;
# the catalogue decodes them once at start into PCM of the WAV's format and length.
if(EMSCRIPTEN)
    find_program(KOBRLIN_OGGENC oggenc REQUIRED)
endif()
set(KOBRLIN_WEB_SOUNDS)
foreach(path ${_kobrlin_assets} ${KOBRLIN_STAGED_ASSETS})
    if(EMSCRIPTEN AND path MATCHES "^sounds/(.*)\\.wav$")
        set(ogg ${CMAKE_CURRENT_BINARY_DIR}/web-sounds/${CMAKE_MATCH_1}.ogg)
        add_custom_command(OUTPUT ${ogg}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/web-sounds
            COMMAND ${KOBRLIN_OGGENC} --quiet --quality=4 --output=${ogg} ${KOBRLIN_ASSET_DIR}/${path}
            DEPENDS ${KOBRLIN_ASSET_DIR}/${path} VERBATIM)
        list(APPEND KOBRLIN_WEB_SOUNDS ${ogg})
        if(path IN_LIST _kobrlin_assets)
            list(APPEND _kobrlin_embeds "${path}|${ogg}")
        endif()
    elseif(NOT path IN_LIST KOBRLIN_STAGED_ASSETS)
        list(APPEND _kobrlin_embeds "${path}|${KOBRLIN_ASSET_DIR}/${path}")
    endif()
endforeach()

if(EMSCRIPTEN)
    add_custom_target(kobrlin-web-sounds DEPENDS ${KOBRLIN_WEB_SOUNDS})
endif()

find_program(KOBRLIN_MSGFMT msgfmt REQUIRED)
file(GLOB _kobrlin_po CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/po/*.po)
set(KOBRLIN_MESSAGE_CATALOGUES)
foreach(po ${_kobrlin_po})
    get_filename_component(lang ${po} NAME_WE)
    set(mo ${CMAKE_CURRENT_BINARY_DIR}/messages/${lang}.mo)
    add_custom_command(OUTPUT ${mo}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/messages
        COMMAND ${KOBRLIN_MSGFMT} --check -o ${mo} ${po}
        DEPENDS ${po} VERBATIM)
    list(APPEND KOBRLIN_MESSAGE_CATALOGUES ${mo})
    list(APPEND _kobrlin_embeds "messages/${lang}.mo|${mo}")
endforeach()
list(SORT _kobrlin_embeds) # embeddedAsset() searches the index by binary search

# The section directives differ by object format: ELF elsewhere, COFF on Windows (no section
# stack, no symbol visibility; .rdata$name sorts into the read-only data), and WebAssembly, whose
# objects want each data symbol's type and size.
if(WIN32)
    set(_kobrlin_section_begin "    \".section .rdata$kobrlin_assets,\\\"dr\\\"\\n\"\n")
    set(_kobrlin_section_end "    \".text\\n\"\n")
    set(_kobrlin_hidden_attribute "")
    set(_kobrlin_hide_symbols OFF)
elseif(EMSCRIPTEN)
    set(_kobrlin_section_begin "    \".section .rodata.kobrlin_assets,\\\"\\\",@\\n\"\n")
    set(_kobrlin_section_end "    \".text\\n\"\n")
    set(_kobrlin_hidden_attribute "__attribute__((visibility(\"hidden\")))")
    set(_kobrlin_hide_symbols ON)
else()
    set(_kobrlin_section_begin "    \".pushsection .rodata.kobrlin_assets,\\\"a\\\",@progbits\\n\"\n")
    set(_kobrlin_section_end "    \".popsection\\n\"\n")
    set(_kobrlin_hidden_attribute "__attribute__((visibility(\"hidden\")))")
    set(_kobrlin_hide_symbols ON)
endif()
set(_kobrlin_asm "")
set(_kobrlin_decls "")
set(_kobrlin_index "")
set(_kobrlin_depends)
set(i 0)
foreach(embed ${_kobrlin_embeds})
    string(REPLACE "|" ";" embed "${embed}")
    list(GET embed 0 path)
    list(GET embed 1 file)
    if(NOT EXISTS ${file} AND NOT file IN_LIST KOBRLIN_MESSAGE_CATALOGUES AND NOT file IN_LIST KOBRLIN_WEB_SOUNDS)
        message(WARNING "Embedded asset missing (the build will fail until it exists): assets/${path}")
    endif()
    list(APPEND _kobrlin_depends ${file})
    # A quote or backslash in a path would break the asm string below.
    if(file MATCHES "[\"\\\\]")
        message(FATAL_ERROR "Asset path not embeddable: ${file}")
    endif()
    set(_kobrlin_hide "")
    if(_kobrlin_hide_symbols)
        set(_kobrlin_hide "    \".hidden kobrlin_asset_${i}, kobrlin_asset_${i}_end\\n\"\n")
    endif()
    set(_kobrlin_type "")
    set(_kobrlin_size "")
    if(EMSCRIPTEN)
        set(_kobrlin_type
            "    \".type kobrlin_asset_${i},@object\\n\"\n"
            "    \".type kobrlin_asset_${i}_end,@object\\n\"\n")
        set(_kobrlin_size
            "    \".size kobrlin_asset_${i}, kobrlin_asset_${i}_end - kobrlin_asset_${i}\\n\"\n"
            "    \".size kobrlin_asset_${i}_end, 0\\n\"\n")
    endif()
    string(APPEND _kobrlin_asm
        "    \".balign 16\\n\"\n"
        "    \".globl kobrlin_asset_${i}, kobrlin_asset_${i}_end\\n\"\n"
        "${_kobrlin_hide}"
        ${_kobrlin_type}
        "    \"kobrlin_asset_${i}:\\n\"\n"
        "    \".incbin \\\"${file}\\\"\\n\"\n"
        "    \"kobrlin_asset_${i}_end:\\n\"\n"
        ${_kobrlin_size})
    string(APPEND _kobrlin_decls
        "extern \"C\" KOBRLIN_HIDDEN const unsigned char kobrlin_asset_${i}[];\n"
        "extern \"C\" KOBRLIN_HIDDEN const unsigned char kobrlin_asset_${i}_end[];\n")
    string(APPEND _kobrlin_index
        "    {\"${path}\", kobrlin_asset_${i}, kobrlin_asset_${i}_end},\n")
    math(EXPR i "${i} + 1")
endforeach()

# The browser: a file the program does not hold is one the page has put at /assets/<path> (read
# once and kept: its bytes stay where the first look found them).
set(_kobrlin_staged_includes "")
set(_kobrlin_staged_lookup "        return {};\n")
if(EMSCRIPTEN)
    set(_kobrlin_staged_includes "#include <fstream>\n#include <iterator>\n#include <map>\n#include <string>\n")
    set(_kobrlin_staged_lookup
"        static std::map<std::string, std::vector<uint8_t>, std::less<>> arrived;
        if (auto kept = arrived.find(path); kept != arrived.end())
            return kept->second;
        std::ifstream in(\"/assets/\" + std::string(path), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.empty())
            return {};
        return arrived.emplace(std::string(path), std::move(bytes)).first->second;
")
endif()
set(KOBRLIN_EMBEDDED_CPP ${CMAKE_CURRENT_BINARY_DIR}/generated/EmbeddedAssets.cpp)
# file(CONFIGURE) rewrites only on change, so a re-configure does not rebuild the blob.
file(CONFIGURE OUTPUT ${KOBRLIN_EMBEDDED_CPP} @ONLY CONTENT
"// Generated by cmake/EmbedAssets.cmake from the catalogue and language tables. Do not edit.
#include \"base/Embedded.h\"

#include <algorithm>
#include <array>
#include <iterator>
@_kobrlin_staged_includes@
// Hidden symbols (where the object format has them): the blobs stay out of the dynamic
// symbol table and are addressed directly, with or without PIC.
#define KOBRLIN_HIDDEN ${_kobrlin_hidden_attribute}
asm(
${_kobrlin_section_begin}${_kobrlin_asm}${_kobrlin_section_end});

${_kobrlin_decls}
namespace kobrlin {
namespace {

struct IndexEntry {
    std::string_view path;
    const unsigned char* begin;
    const unsigned char* end;
};

const IndexEntry kIndex[] = {
${_kobrlin_index}};

} // namespace

std::span<const uint8_t> embeddedAsset(std::string_view path)
{
    auto it = std::lower_bound(std::begin(kIndex), std::end(kIndex), path,
                               [](const IndexEntry& e, std::string_view p) { return e.path < p; });
    if (it == std::end(kIndex) || it->path != path) {
@_kobrlin_staged_lookup@    }
    return {it->begin, static_cast<size_t>(it->end - it->begin)};
}

std::vector<std::string_view> embeddedAssetPaths()
{
    std::vector<std::string_view> paths;
    for (const IndexEntry& e : kIndex) {
        paths.push_back(e.path);
    }
    return paths;
}

} // namespace kobrlin
")

set_source_files_properties(${KOBRLIN_EMBEDDED_CPP} PROPERTIES
    GENERATED TRUE
    OBJECT_DEPENDS "${_kobrlin_depends}")
# Listed as sources so that the catalogues are compiled before the blob that embeds them.
set(KOBRLIN_EMBEDDED_SOURCES ${KOBRLIN_EMBEDDED_CPP} ${KOBRLIN_MESSAGE_CATALOGUES})
