# Run by the install step (cmake/WindowsDeployment.cmake) with -D:
#   FILES        the program and the plugins, ';'-separated
#   FOLDERS      where the DLLs to ship are: the compiler's runtime, Qt's bin
#   OBJDUMP      the MinGW objdump, which reads a PE file's imports
#   DESTINATION  the folder the DLLs go to
#   STRIP        the toolchain's strip, when the copies are to be stripped
# Every DLL that a file imports and that is in FOLDERS is copied and read in
# turn; the names the folders do not hold are the system's (KERNEL32.dll,
# USER32.dll, ...). Windows matches DLL names without regard to case, and so
# does this search.

cmake_minimum_required(VERSION 3.25)

function(imports_of file result)
    execute_process(COMMAND "${OBJDUMP}" -p "${file}"
        OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_VARIABLE errors)
    if(failed)
        message(FATAL_ERROR "Cannot read the imports of ${file}: ${errors}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
    set(names)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^DLL Name: " "" name "${line}")
        string(STRIP "${name}" name)
        list(APPEND names "${name}")
    endforeach()
    set(${result} ${names} PARENT_SCOPE)
endfunction()

# Each DLL of the folders, by its lower-case name.
set(known_names)
foreach(folder IN LISTS FOLDERS)
    file(GLOB dlls "${folder}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" key)
        if(NOT DEFINED path_of_${key})
            set(path_of_${key} "${dll}")
        endif()
    endforeach()
endforeach()

set(to_read ${FILES})
set(shipped)
while(to_read)
    list(POP_FRONT to_read file)
    imports_of("${file}" names)
    foreach(name IN LISTS names)
        string(TOLOWER "${name}" key)
        if(DEFINED path_of_${key} AND NOT key IN_LIST shipped)
            list(APPEND shipped ${key})
            list(APPEND to_read "${path_of_${key}}")
        endif()
    endforeach()
endwhile()

if(NOT shipped)
    message(FATAL_ERROR "No DLL of ${FOLDERS} is imported by ${FILES}")
endif()
list(SORT shipped)
foreach(key IN LISTS shipped)
    file(INSTALL "${path_of_${key}}" DESTINATION "${DESTINATION}")
    if(STRIP)
        get_filename_component(name "${path_of_${key}}" NAME)
        execute_process(COMMAND "${STRIP}" --strip-unneeded "$ENV{DESTDIR}${DESTINATION}/${name}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
