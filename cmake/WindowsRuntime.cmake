# The compiler's runtime DLLs, which every program of the Windows build
# imports (Qt's DLLs import them too): TOVRELO_WINDOWS_RUNTIME_DIRS holds the
# folders they are in, for the install step to gather them from and for Wine
# to find them when a test starts a program in the build folder.
set(TOVRELO_WINDOWS_RUNTIME_DIRS)
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    # The compiler gives the bare name back for a file it does not know.
    if(IS_ABSOLUTE "${dll_path}" AND EXISTS "${dll_path}")
        get_filename_component(dll_folder "${dll_path}" DIRECTORY)
        get_filename_component(dll_folder "${dll_folder}" REALPATH)
        list(APPEND TOVRELO_WINDOWS_RUNTIME_DIRS "${dll_folder}")
    endif()
endforeach()
list(REMOVE_DUPLICATES TOVRELO_WINDOWS_RUNTIME_DIRS)
