# The Windows program (tools/cross/windows.sh): a GUI program without a console, the icon,
# version information and manifest as resources, and no runtime DLLs of the compiler.
set(KOBRLIN_WINDOWS_ICON ${CMAKE_CURRENT_SOURCE_DIR}/assets/icon/kobrlin.ico CACHE FILEPATH
    "Icon of kobrlin.exe")
set(KOBRLIN_WINDOWS_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/kobrlin.manifest)
configure_file(packaging/windows/kobrlin.rc.in ${CMAKE_CURRENT_BINARY_DIR}/kobrlin.rc @ONLY)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/kobrlin.rc APPEND PROPERTY OBJECT_DEPENDS
             ${KOBRLIN_WINDOWS_ICON} ${KOBRLIN_WINDOWS_MANIFEST})

target_sources(kobrlin PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kobrlin.rc)
set_target_properties(kobrlin PROPERTIES WIN32_EXECUTABLE TRUE)
# libgcc, libstdc++ and winpthread go into the program: beside it lie only SDL2.dll and what
# Windows itself has. -static reaches the driver's own -lpthread too; SDL2's import library
# comes from pkg-config as a full path, which -static leaves alone.
target_link_options(kobrlin PRIVATE -static)
