# The folder a Windows user runs Tovrelo from, made by `cmake --install`:
# tovrelo.exe; the Qt plugins it loads (platform, native style, the picture
# formats Qt does not build in); the DLLs that the program and those plugins
# import, found by reading their imports; Qt's own texts in the languages
# Tovrelo speaks; and the licences of what it ships. Included by
# src/windows/CMakeLists.txt, where the target tovrelo and Qt are known.
include(${PROJECT_SOURCE_DIR}/cmake/WindowsRuntime.cmake)

install(TARGETS tovrelo RUNTIME DESTINATION .)

# No import names a plugin: Qt loads each from the folder of its kind beside
# the program. gif, ico and jpeg are the picture formats that artwork and
# list icons come in besides png and bmp, which Qt builds in.
set(tovrelo_plugin_files)
foreach(kind_and_plugin IN ITEMS
        platforms:QWindowsIntegrationPlugin
        styles:QWindowsVistaStylePlugin
        imageformats:QGifPlugin imageformats:QICOPlugin imageformats:QJpegPlugin)
    string(REPLACE ":" ";" kind_and_plugin "${kind_and_plugin}")
    list(GET kind_and_plugin 0 kind)
    list(GET kind_and_plugin 1 plugin)
    get_target_property(plugin_file Qt6::${plugin} IMPORTED_LOCATION_RELEASE)
    install(FILES "${plugin_file}" DESTINATION ${kind})
    list(APPEND tovrelo_plugin_files "${plugin_file}")
endforeach()

# What the program and the plugins import from the compiler's runtime and
# from Qt is shipped, and what they in turn import; any other import is the
# system's. The imports are read with the toolchain's objdump; an install
# that strips (cpack, cmake --install --strip) strips these DLLs too.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_dll_folder "${qt_core_dll}" DIRECTORY)
install(CODE "
    set(strip \"\")
    if(CMAKE_INSTALL_DO_STRIP)
        set(strip \"${CMAKE_STRIP}\")
    endif()
    execute_process(COMMAND \"${CMAKE_COMMAND}\"
        \"-DFILES=$<TARGET_FILE:tovrelo>;${tovrelo_plugin_files}\"
        \"-DFOLDERS=${TOVRELO_WINDOWS_RUNTIME_DIRS};${qt_dll_folder}\"
        \"-DOBJDUMP=${CMAKE_OBJDUMP}\"
        \"-DSTRIP=\${strip}\"
        \"-DDESTINATION=\${CMAKE_INSTALL_PREFIX}\"
        -P \"${PROJECT_SOURCE_DIR}/cmake/GatherWindowsDlls.cmake\"
        COMMAND_ERROR_IS_FATAL ANY)
")

# Qt's own translations for the file chooser and the standard buttons, in
# the languages of Tovrelo's translations (tovrelo_<language>.ts); the
# program's own texts are built into it. qt.conf points Qt at them, and at
# the plugin folders beside the program.
set(TOVRELO_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH
    "The folder of Qt's own translations (qtbase_<language>.qm) to ship")
foreach(ts_file IN LISTS TOVRELO_TS_FILES)
    string(REGEX REPLACE ".*tovrelo_([a-z]+)\\.ts$" "\\1" language "${ts_file}")
    install(FILES "${TOVRELO_QT_TRANSLATIONS_DIR}/qtbase_${language}.qm" DESTINATION translations)
endforeach()
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/qt.conf DESTINATION .)

install(FILES ${PROJECT_SOURCE_DIR}/share/windows/THIRD-PARTY.txt DESTINATION licenses)
set(TOVRELO_LICENCE_TEXTS_DIR /usr/share/common-licenses CACHE PATH
    "The folder holding the texts LGPL-3 and GPL-3, shipped with Qt's DLLs")
foreach(licence IN ITEMS LGPL-3 GPL-3)
    install(FILES "${TOVRELO_LICENCE_TEXTS_DIR}/${licence}" DESTINATION licenses
        RENAME ${licence}.txt)
endforeach()
