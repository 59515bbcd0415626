# The core's tests built for Windows and run under Wine: one CTest test per
# test program (starting Wine for every single case would cost minutes), all
# labelled "windows". GoogleTest is built from source with the same compiler.

set(TOVRELO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TOVRELO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(tovrelo_wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)

# The test programs import the compiler's runtime DLLs and, those of the
# windows, Qt's; Wine finds them where run-under-wine is told they are.
include(${PROJECT_SOURCE_DIR}/cmake/WindowsRuntime.cmake)
find_package(Qt6 QUIET COMPONENTS Widgets Test)
set(tovrelo_wine_dll_folders ${TOVRELO_WINDOWS_RUNTIME_DIRS})
if(Qt6_FOUND)
    get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
    get_filename_component(qt_dll_folder "${qt_core_dll}" DIRECTORY)
    list(APPEND tovrelo_wine_dll_folders "${qt_dll_folder}")
endif()
string(REPLACE ";" ":" tovrelo_wine_dll_path "${tovrelo_wine_dll_folders}")
# Qt's offscreen platform, on which the window tests run, reads fonts from a
# folder only: Wine's own, Tahoma among them. Wine hands a Windows program
# the QT_ variables of this system under their names without "WINE".
set(tovrelo_wine_environment
    "TOVRELO_WINEPREFIX=${tovrelo_wine_prefix}" "TOVRELO_WINE_DLL_PATH=${tovrelo_wine_dll_path}"
    "WINEQT_QPA_FONTDIR=Z:/usr/share/wine/fonts")

# Every run starts from a prefix of this build's own, made by the first test.
add_test(NAME windows.wine_prefix
    COMMAND ${CMAKE_COMMAND} -E env TOVRELO_WINEPREFIX=${tovrelo_wine_prefix}
            ${PROJECT_SOURCE_DIR}/cmake/make-wine-prefix)
set_tests_properties(windows.wine_prefix PROPERTIES
    FIXTURES_SETUP wine_prefix LABELS windows TIMEOUT 300)

# Like tovrelo_add_tests: the test sources of the folder, less those that
# exercise what only POSIX systems have (given as EXCLUDE, each with its
# reason beside it in the folder's list), or the SOURCES given. QT programs
# bring their own main, which makes the application object, and run on the
# kit's offscreen platform.
function(tovrelo_add_windows_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "EXCLUDE;LIBRARIES;SOURCES")
    if(arg_SOURCES)
        set(sources ${arg_SOURCES})
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    foreach(excluded IN LISTS arg_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        TOVRELO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    if(arg_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_link_libraries(${name} PRIVATE tovrelo_options gtest gmock Qt6::Test ${arg_LIBRARIES})
    else()
        target_link_libraries(${name} PRIVATE tovrelo_options gtest_main gmock ${arg_LIBRARIES})
    endif()
    tovrelo_add_windows_test_run(windows.${name} ${name})
endfunction()

# One CTest test running the program under Wine; ARGS go to the program, and
# ENVIRONMENT is added to the environment the Windows tests share.
function(tovrelo_add_windows_test_run test_name program)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ARGS;ENVIRONMENT")
    add_test(NAME ${test_name} COMMAND ${program} ${arg_ARGS})
    set_tests_properties(${test_name} PROPERTIES
        LABELS windows TIMEOUT 600 FIXTURES_REQUIRED wine_prefix
        ENVIRONMENT "${tovrelo_wine_environment};${arg_ENVIRONMENT}")
endfunction()

add_library(tovrelo_test_support STATIC
    support/temporary_directory.cpp support/stub_mame.cpp support/failing_calls_win.cpp
    support/file_ages.cpp)
target_include_directories(tovrelo_test_support PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(tovrelo_test_support PUBLIC tovrelo_options tovrelo_platform)

add_subdirectory(platform)
add_subdirectory(text)
add_subdirectory(markup)
add_subdirectory(app)
add_subdirectory(games)
if(Qt6_FOUND)
    add_subdirectory(controls)
    add_subdirectory(windows)
endif()
# The PE fixtures, read by our reader and by Windows' own.
add_subdirectory(fixtures/pe)
add_subdirectory(fixtures/stub_mame)

if(TARGET tovrelo)
    # The installer and the zip, made and looked into; then the installed
    # program run end to end.
    add_test(NAME windows.packages
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/windows_packages_test.sh
            ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
    set_tests_properties(windows.packages PROPERTIES
        LABELS windows SKIP_RETURN_CODE 77 TIMEOUT 600 FIXTURES_SETUP windows_packages)
    add_subdirectory(e2e)
endif()
