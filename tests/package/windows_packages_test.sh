#!/usr/bin/env bash
# Makes the Windows installer and the portable zip with CPack and checks that
# the zip's folder holds what the program needs to run as it is: the program,
# the DLLs it imports, Qt's plugins and translations, qt.conf and the
# licences, and no uninstaller (whose presence makes a copy an installed
# one). Prints the sizes of the folder, the installer and the zip.
#
# Usage: windows_packages_test.sh BUILD_FOLDER VERSION
set -euo pipefail

build="$1" version="$2"
package="$build/package"
name="Tovrelo-$version-win64"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

if ! command -v makensis >/dev/null; then
    [ "${CI:-}" = true ] && fail "makensis is missing (CI=true): install Debian's nsis"
    echo "skipped: makensis is missing (Debian's nsis package)"
    exit 77
fi

rm -rf "$package"
cpack --config "$build/CPackConfig.cmake" -B "$package" >"$build/cpack.log" 2>&1 ||
    { tail -n 40 "$build/cpack.log" >&2; fail "cpack failed"; }
for file in "$package/$name.exe" "$package/$name.zip"; do
    [ -s "$file" ] || fail "$(basename "$file") was not made"
done

unpacked="$package/unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "../$name.zip")
folder="$unpacked/$name"
for file in tovrelo.exe qt.conf Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll \
    imageformats/qgif.dll imageformats/qico.dll imageformats/qjpeg.dll \
    translations/qtbase_de.qm translations/qtbase_fr.qm \
    licenses/THIRD-PARTY.txt licenses/LGPL-3.txt licenses/GPL-3.txt; do
    [ -f "$folder/$file" ] || fail "the zip lacks $file"
done
[ ! -e "$folder/Uninstall.exe" ] || fail "the zip holds an uninstaller: it would count as installed"
# Shipped stripped: the runtime's DLLs as built by Debian carry debug data.
for file in "$folder"/*.dll "$folder/tovrelo.exe"; do
    if x86_64-w64-mingw32-objdump -h "$file" | grep -q '\.debug_info'; then
        fail "$(basename "$file") is not stripped"
    fi
done

echo "folder:    $(du -sb "$folder" | cut -f1) bytes ($(du -sh "$folder" | cut -f1))"
echo "installer: $(stat -c %s "$package/$name.exe") bytes ($(du -h "$package/$name.exe" | cut -f1))"
echo "zip:       $(stat -c %s "$package/$name.zip") bytes ($(du -h "$package/$name.zip" | cut -f1))"
