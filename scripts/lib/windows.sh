# The Windows build: the Qt kit for MinGW-w64 (qt6-mingw-<version>.tar.xz,
# kept in ../shared/qt6-mingw/ beside the repository, read-only) is unpacked
# into the build folder, and the program, its tests, the installer and the
# zip are made there with Debian's MinGW-w64 compiler. Sourced by
# scripts/build-windows and scripts/test, after scripts/lib/packages.sh.

# What the Windows build and its tests need besides build_packages: the
# compiler, GoogleTest's sources, Wine with its own fonts (Tahoma among them,
# which the windows ask for), NSIS for the installer, the MinGW binutils and
# the preprocessor for the PE fixtures, and a virtual X server for the
# installed program.
windows_packages=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 cpp
    googletest wine64 fonts-wine nsis xz-utils xvfb xauth xdotool x11-apps imagemagick
)

# The kit's archive: TOVRELO_QT_MINGW_KIT, else the newest in
# ../shared/qt6-mingw/; "" when there is none.
find_windows_qt_kit() {
    local root="$1"
    if [ -n "${TOVRELO_QT_MINGW_KIT:-}" ]; then
        echo "$TOVRELO_QT_MINGW_KIT"
        return
    fi
    find "$root/../shared/qt6-mingw" -maxdepth 1 -name 'qt6-mingw-*.tar.xz' 2>/dev/null |
        sort -V | tail -n 1
}

# Unpacks the kit into BUILD/qt6-mingw once per archive (a changed archive is
# unpacked anew) and prints the kit's folder.
unpack_windows_qt_kit() {
    local archive="$1" build="$2" stamp
    stamp="$(basename "$archive") $(stat -c '%s %Y' "$archive")"
    if [ ! -f "$build/qt6-mingw/.unpacked" ] || [ "$(cat "$build/qt6-mingw/.unpacked")" != "$stamp" ]; then
        rm -rf "$build/qt6-mingw"
        mkdir -p "$build"
        tar -xJf "$archive" -C "$build"
        echo "$stamp" >"$build/qt6-mingw/.unpacked"
    fi
    echo "$build/qt6-mingw"
}

# How the tests build the Windows program: without optimisation or debug
# information. Compiling is nearly all of the Windows phase of the tests, and
# at -O0 without -g a test source compiles in half the time it takes at -O2
# with -g; scripts/build-windows builds what it ships at -O2.
windows_test_build_options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O0 -DNDEBUG")

# Configures and builds BUILD for Windows as Qt's own qt-cmake would: Qt's
# toolchain file loads the project's, and the host's Qt tools (moc, rcc,
# lrelease) come from Debian. Further arguments go to cmake.
build_windows() {
    local root="$1" build="$2" kit="$3"
    shift 3
    local toolchain="$kit/lib/cmake/Qt6/qt.toolchain.cmake"
    # A folder configured with another toolchain (the core alone, without the
    # kit) starts anew: its cache holds that toolchain's settings.
    if [ -f "$build/CMakeCache.txt" ] &&
        ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$build/CMakeCache.txt"; then
        rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "$@" >/dev/null
    cmake --build "$build" -j "${jobs:-2}"
}
