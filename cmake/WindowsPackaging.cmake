# `cpack --config <build>/CPackConfig.cmake` in the Windows build makes, from
# the folder that `cmake --install` gives (cmake/WindowsDeployment.cmake):
#   Tovrelo-<version>-win64.exe  an installer made with NSIS (Debian's nsis
#       package gives makensis): the folder into Program Files, a Start menu
#       entry, and an entry in Windows' list of installed programs with the
#       version and the uninstaller;
#   Tovrelo-<version>-win64.zip  the same folder to run from anywhere.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Tovrelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${TOVRELO_COMPANY_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Front-end for the MAME arcade emulator")
set(CPACK_PACKAGE_FILE_NAME Tovrelo-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tovrelo)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tovrelo)
set(CPACK_PACKAGE_EXECUTABLES tovrelo Tovrelo)
set(CPACK_STRIP_FILES ON)

# A 64-bit installer (Debian's nsis has the amd64 stubs), which 64-bit Wine
# runs too, installing into the 64-bit Program Files.
set(CPACK_NSIS_DEFINES "Unicode true\nTarget amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_PACKAGE_NAME Tovrelo)
set(CPACK_NSIS_DISPLAY_NAME Tovrelo)
set(CPACK_NSIS_INSTALLED_ICON_NAME tovrelo.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/src/windows/resources/tovrelo.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/src/windows/resources/tovrelo.ico)
set(CPACK_NSIS_URL_INFO_ABOUT "https://www.tovrelo.org/tovrelo.htm")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# A new version replaces an installed one rather than landing beside it.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The uninstaller beside tovrelo.exe is what tells the program that it is
# installed and keeps its files in %LOCALAPPDATA%\Tovrelo (ApplicationState);
# a portable copy, which has none, keeps them beside itself.
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)

include(CPack)
