# The core's tests built for Windows and run under Wine: one CTest test per
# test program (starting Wine for every single case would cost minutes), all
# labelled "windows". GoogleTest is built from source with the same compiler.

set(TOVRELO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TOVRELO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(tovrelo_wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)

# Every run starts from a prefix of this build's own, made by the first test.
add_test(NAME windows.wine_prefix
    COMMAND ${CMAKE_COMMAND} -E env TOVRELO_WINEPREFIX=${tovrelo_wine_prefix}
            ${PROJECT_SOURCE_DIR}/cmake/run-under-wine wineboot --init)
set_tests_properties(windows.wine_prefix PROPERTIES
    FIXTURES_SETUP wine_prefix LABELS windows TIMEOUT 300)

# Like tovrelo_add_tests: the test sources of the folder, less those that
# exercise what only POSIX systems have (given as EXCLUDE, each with its
# reason beside it in the folder's list).
function(tovrelo_add_windows_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE;LIBRARIES")
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded IN LISTS arg_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE tovrelo_options gtest_main gmock ${arg_LIBRARIES})
    target_compile_definitions(${name} PRIVATE
        TOVRELO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    add_test(NAME windows.${name} COMMAND ${name})
    set_tests_properties(windows.${name} PROPERTIES
        LABELS windows TIMEOUT 600 FIXTURES_REQUIRED wine_prefix
        ENVIRONMENT "TOVRELO_WINEPREFIX=${tovrelo_wine_prefix}")
endfunction()

add_library(tovrelo_test_support STATIC
    support/temporary_directory.cpp support/stub_mame.cpp support/failing_calls_win.cpp)
target_include_directories(tovrelo_test_support PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(tovrelo_test_support PUBLIC tovrelo_options tovrelo_platform)

add_subdirectory(platform)
add_subdirectory(text)
add_subdirectory(markup)
add_subdirectory(app)
add_subdirectory(games)
# The PE fixtures, read by our reader and by Windows' own.
add_subdirectory(fixtures/pe)
add_subdirectory(fixtures/stub_mame)
