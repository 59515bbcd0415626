#!/usr/bin/env bash
# Builds the Debian package with CPack, installs it into this machine with
# apt-get, checks what it put where, runs the installed tovrelo (--version,
# then its window on a virtual X server), and removes it again with dpkg -r:
# afterwards nothing of it is left but the files the user's run made.
#
# Usage: package_test.sh BUILD_DIR APP_ID VERSION OUTPUT_DIR
# Needs root. Exits 77 (skipped) without root or a tool it needs; with
# CI=true that is a failure instead. A tovrelo package that this test did not
# install is never touched.
set -euo pipefail

build="$1" id="$2" version="$3" out="$4"
marker=/var/tmp/tovrelo-package-test.installed
deb_name="tovrelo_${version}_amd64.deb"

missing() {
    if [ "${CI:-}" = true ]; then
        echo "package test failed: $1 (CI=true)" >&2
        exit 1
    fi
    echo "package test skipped: $1"
    exit 77
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

step() {
    echo "== $*"
}

[ "$(id -u)" -eq 0 ] || missing "installing a package needs root"
for tool in cpack dpkg-deb dpkg-shlibdeps file apt-get flock Xvfb xdotool man; do
    command -v "$tool" >/dev/null || missing "$tool is missing"
done

# One package test on this machine at a time, from whichever build folder.
exec 9>>/run/lock/tovrelo-package-test.lock
flock -w 1800 9 || fail "another package test kept the lock for 30 minutes"

package_status() {
    dpkg-query -W -f='${db:Status-Status}' tovrelo 2>/dev/null || true
}

# dpkg has no lock timeout of its own; apt-get run by someone else may hold
# the lock for a while.
dpkg_remove() {
    local tries
    for tries in $(seq 300); do
        if dpkg -r tovrelo >"$out/remove.log" 2>&1; then
            return 0
        fi
        grep -qi lock "$out/remove.log" || { cat "$out/remove.log" >&2; return 1; }
        sleep 1
    done
    cat "$out/remove.log" >&2
    return 1
}

case "$(package_status)" in
    "" | not-installed | config-files) ;;
    *)
        if [ -e "$marker" ]; then
            step "Removing the package an interrupted run left installed"
            mkdir -p "$out"
            dpkg_remove || fail "the leftover package could not be removed"
        else
            missing "a tovrelo package that this test did not install is on this machine"
        fi
        ;;
esac
rm -f "$marker"

rm -rf "$out"
mkdir -p "$out/package" "$out/home"
out="$(cd "$out" && pwd)"
home="$out/home"
xvfb_pid="" tovrelo_pid=""
cleanup() {
    set +e
    [ -n "$tovrelo_pid" ] && kill "$tovrelo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    if [ -e "$marker" ]; then
        dpkg_remove && rm -f "$marker"
    fi
}
trap cleanup EXIT

step "Building $deb_name"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/package" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack failed"; }
deb="$out/package/$deb_name"
[ -f "$deb" ] || fail "cpack made no $deb_name: $(ls "$out/package")"

field() {
    dpkg-deb -f "$deb" "$1"
}
for expected in "Package=tovrelo" "Version=$version" "Architecture=amd64" "Section=games" \
    "Recommends=mame"; do
    actual="$(field "${expected%%=*}")"
    [ "$actual" = "${expected#*=}" ] || fail "${expected%%=*} is '$actual', not '${expected#*=}'"
done
depends="$(field Depends)"
# dpkg-shlibdeps found the libraries the binary links.
depended="$(sed 's/ ([^)]*)//g; s/, */\n/g' <<<"$depends")"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libminizip1 libarchive13; do
    grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
{
    echo "Depends: $depends"
    echo "Installed-Size: $(field Installed-Size) KiB"
    echo "Package size: $(stat -c %s "$deb") bytes"
} | tee "$out/summary.txt"

# Everything goes under /usr, owned by root, with the usual modes, and
# nothing but what a user needs.
dpkg-deb -c "$deb" >"$out/contents.txt"
wrong="$(awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x") ||
              ($1 ~ /^-/ && $1 != "-rw-r--r--" && $6 != "./usr/bin/tovrelo")' "$out/contents.txt")"
[ -z "$wrong" ] || fail "wrong owner or mode: $wrong"
allowed="^\./usr/(bin/tovrelo|share/applications/$id\.desktop|share/metainfo/$id\.metainfo\.xml"
allowed+="|share/man/man6/tovrelo\.6\.gz|share/icons/hicolor/[^/]+/apps/tovrelo\.(png|svg))$"
stray="$(awk '$1 !~ /^d/ {print $6}' "$out/contents.txt" | grep -vE "$allowed" || true)"
[ -z "$stray" ] || fail "the package holds more than the program's files: $stray"
grep -qE ' \./usr/bin/tovrelo$' "$out/contents.txt" && [ "$(awk '$6 == "./usr/bin/tovrelo" {print $1}' "$out/contents.txt")" = -rwxr-xr-x ] ||
    fail "/usr/bin/tovrelo is missing or not executable"

# What exists before the install must still exist after the removal, and
# nothing else of the package's.
mapfile -t package_paths < <(awk '{print $6}' "$out/contents.txt" | sed 's|^\.||; s|/$||' | grep -v '^$')
existed=()
for path in "${package_paths[@]}"; do
    [ -e "$path" ] && existed+=("$path")
done

step "Installing with apt-get"
touch "$marker"
(cd "$out/package" && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "./$deb_name") >"$out/install.log" 2>&1 ||
    { cat "$out/install.log" >&2; fail "apt-get install failed"; }
[ "$(package_status)" = installed ] || fail "the package is $(package_status) after the install"

listed="$(dpkg -L tovrelo)"
for path in /usr/bin/tovrelo "/usr/share/applications/$id.desktop" \
    "/usr/share/metainfo/$id.metainfo.xml" /usr/share/man/man6/tovrelo.6.gz; do
    grep -qxF "$path" <<<"$listed" && [ -f "$path" ] || fail "dpkg -L does not give $path"
done
icon="$(sed -n 's/^Icon=//p' "/usr/share/applications/$id.desktop")"
grep -qE "^/usr/share/icons/hicolor/[^/]+/apps/$icon\.(png|svg)$" <<<"$listed" ||
    fail "no icon named $icon: $listed"
[ "$(man -w 6 tovrelo)" = /usr/share/man/man6/tovrelo.6.gz ] || fail "man does not find tovrelo(6)"
said="$(/usr/bin/tovrelo --version)"
[ "$said" = "Tovrelo $version" ] || fail "the installed tovrelo --version said: $said"

step "Starting the installed Tovrelo on a virtual X server"
# Xvfb chooses a free display itself and says which on descriptor 7, so a
# concurrent X server of another test cannot take the same one.
Xvfb -displayfd 7 -screen 0 1024x768x24 -nolisten tcp -noreset 7>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 150); do
    [ -s "$out/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$out/xvfb.log")"
    sleep 0.2
done
[ -s "$out/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$out/display")"

env -C "$home" -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
    HOME="$home" /usr/bin/tovrelo >"$out/tovrelo.log" 2>&1 &
tovrelo_pid=$!
window=""
for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --name '^Tovrelo$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    kill -0 "$tovrelo_pid" 2>/dev/null || fail "tovrelo ended: $(cat "$out/tovrelo.log")"
    sleep 0.2
done
[ -n "$window" ] || fail "no window named Tovrelo appeared: $(cat "$out/tovrelo.log")"
# A desktop tells the window's entry by its class (the entry's name differs
# from the program's).
wm_class="$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$id.desktop")"
xdotool search --class "^$wm_class\$" | grep -qx "$window" ||
    fail "the window's class is not the entry's StartupWMClass '$wm_class'"
if command -v xwd >/dev/null && command -v convert >/dev/null; then
    xwd -root -silent | convert xwd:- "png:$out/installed-tovrelo.png" || true
fi
xdotool windowfocus "$window"
sleep 0.3
# The window closes on the key's press, so sending its release may find the
# window gone; whether Tovrelo ended is checked below.
xdotool key --window "$window" ctrl+w 2>/dev/null || true
for _ in $(seq 150); do
    kill -0 "$tovrelo_pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$tovrelo_pid" 2>/dev/null && fail "Ctrl+W did not close Tovrelo"
status=0
wait "$tovrelo_pid" || status=$?
tovrelo_pid=""
[ "$status" -eq 0 ] || fail "tovrelo exited with $status: $(cat "$out/tovrelo.log")"
# An installed program keeps its files per user, never beside itself.
data="$home/.local/share/tovrelo"
for file in Apps.xml System.lst Tovrelo.ini; do
    [ -f "$data/$file" ] || fail "$file is not in $data: $(ls -A "$data" 2>&1)"
    [ ! -e "/usr/bin/$file" ] || fail "/usr/bin/$file was written"
done
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

step "Removing with dpkg -r"
dpkg_remove || fail "dpkg -r tovrelo failed"
rm -f "$marker"
status="$(package_status)"
[ -z "$status" ] || [ "$status" = not-installed ] || fail "the package is $status after dpkg -r"
for path in "${package_paths[@]}"; do
    [ -e "$path" ] || continue
    printf '%s\n' "${existed[@]}" | grep -qxF "$path" || fail "$path is left after dpkg -r"
done
for file in Apps.xml System.lst Tovrelo.ini; do
    [ -f "$data/$file" ] || fail "the removal took the user's $file"
done
echo "package: built, installed, run and removed"
