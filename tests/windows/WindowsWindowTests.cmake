# The window tests built for Windows and run under Wine on the Qt kit's
# offscreen platform, one CTest test per program (see tests/WindowsTests.cmake).
set(window_test_libraries tovrelo_windows tovrelo_test_support)

tovrelo_add_windows_tests(tovrelo_windows_tests QT
    SOURCES ${sources}
    EXCLUDE
        # Debian's MAME
        real_mame_windows_test.cpp
        real_mame_facts_window_test.cpp
        # FIFOs in place of the program's files
        special_files_test.cpp
        # slow looks at a set made through stat, which Windows' look-ups
        # do not call
        set_sizes_while_scrolling_test.cpp
        # the Windows build reads no archives: its audit says "unknown"
        audit_window_test.cpp
    LIBRARIES ${window_test_libraries})
# The program's own resources are read from the built program.
add_dependencies(tovrelo_windows_tests tovrelo)
target_compile_definitions(tovrelo_windows_tests PRIVATE
    TOVRELO_PROGRAM_PATH="$<TARGET_FILE:tovrelo>")

# The system's locale and language are the user's settings on Windows, which
# Wine takes from the environment it starts with.
tovrelo_add_windows_tests(tovrelo_windows_locale_tests QT
    SOURCES locale_test.cpp main_window_fixture.cpp
    LIBRARIES ${window_test_libraries})
set_property(TEST windows.tovrelo_windows_locale_tests APPEND PROPERTY
    ENVIRONMENT LANG=de_DE.UTF-8)

add_executable(tovrelo_windows_language_tests language_test.cpp main_window_fixture.cpp)
set_target_properties(tovrelo_windows_language_tests PROPERTIES AUTOMOC ON)
target_include_directories(tovrelo_windows_language_tests PRIVATE
    ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(tovrelo_windows_language_tests PRIVATE
    tovrelo_options gtest gmock Qt6::Test ${window_test_libraries})
foreach(language IN ITEMS en de fr)
    set(locale C)
    if(NOT language STREQUAL en)
        string(TOUPPER ${language} country)
        set(locale ${language}_${country}.UTF-8)
    endif()
    tovrelo_add_windows_test_run(windows.tovrelo_windows_language_tests.${language}
        tovrelo_windows_language_tests
        ARGS --language=${language}
        ENVIRONMENT LANG=${locale})
endforeach()

tovrelo_add_windows_tests(tovrelo_windows_high_dpi_tests QT
    SOURCES high_dpi_test.cpp main_window_fixture.cpp
    LIBRARIES ${window_test_libraries})

# Qt's windows platform, which shows real windows: on a virtual X server.
add_executable(tovrelo_windows_native_tests native_file_dialog_win_test.cpp main_window_fixture.cpp)
set_target_properties(tovrelo_windows_native_tests PROPERTIES AUTOMOC ON)
target_include_directories(tovrelo_windows_native_tests PRIVATE
    ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(tovrelo_windows_native_tests PRIVATE
    tovrelo_options gtest gmock Qt6::Test ${window_test_libraries})
add_test(NAME windows.tovrelo_windows_native_tests
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/on_virtual_display.sh
        ${CMAKE_BINARY_DIR}/wine-prefix-display
        ${PROJECT_SOURCE_DIR}/cmake/run-under-wine $<TARGET_FILE:tovrelo_windows_native_tests>)
set_tests_properties(windows.tovrelo_windows_native_tests PROPERTIES
    LABELS windows TIMEOUT 600 SKIP_RETURN_CODE 77
    ENVIRONMENT "${tovrelo_wine_environment}")

# The real program's command line under Wine: answers, exit codes, and a
# named data folder that no ANSI code page can name.
add_test(NAME windows.command_line
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/command_line_win_test.sh
        ${PROJECT_SOURCE_DIR}/cmake/run-under-wine $<TARGET_FILE:tovrelo> ${PROJECT_VERSION})
set_tests_properties(windows.command_line PROPERTIES
    LABELS windows TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
    ENVIRONMENT "${tovrelo_wine_environment}")
