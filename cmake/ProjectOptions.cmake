# One interface target carries the language standard, warnings and defines;
# every target of the project links it.
add_library(tovrelo_options INTERFACE)
target_compile_features(tovrelo_options INTERFACE cxx_std_20)
set_target_properties(tovrelo_options PROPERTIES INTERFACE_CXX_EXTENSIONS OFF)
target_compile_options(tovrelo_options INTERFACE -Wall -Wextra)
target_compile_definitions(tovrelo_options INTERFACE
    TOVRELO_VERSION_TEXT="${PROJECT_VERSION}" TOVRELO_APP_ID="${TOVRELO_APP_ID}"
    TOVRELO_LEGAL_NOTICE_TEXT="${TOVRELO_LEGAL_NOTICE}")
if(WIN32)
    # The wide-character API throughout, and no min/max macros in the way.
    target_compile_definitions(tovrelo_options INTERFACE
        UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()

if(TOVRELO_SANITIZE)
    target_compile_options(tovrelo_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(tovrelo_options INTERFACE -fsanitize=address,undefined)
endif()

# Sources for one system only end in _win.cpp or _posix.cpp; the other
# system's are left out.
function(tovrelo_keep_own_system_sources variable)
    set(kept ${${variable}})
    if(WIN32)
        list(FILTER kept EXCLUDE REGEX "_posix\\.cpp$")
    else()
        list(FILTER kept EXCLUDE REGEX "_win\\.cpp$")
    endif()
    set(${variable} ${kept} PARENT_SCOPE)
endfunction()

# Adds a static library made of every source file in the calling folder.
function(tovrelo_add_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    tovrelo_keep_own_system_sources(sources)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC tovrelo_options ${ARGN})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE tovrelo_options ${ARGN})
    endif()
endfunction()

if(TOVRELO_FUZZ)
    # Every library is instrumented for coverage; the fuzz targets add the driver.
    target_compile_options(tovrelo_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(tovrelo_options INTERFACE -fsanitize=address,undefined)
endif()
