#!/usr/bin/env bash
# Runs the real tovrelo with command lines as a user types them: --help and
# --version answer on stdout, every mistake on stderr with exit code 2, and
# none of them opens a window. They run without a display and with Qt told to
# use X: the program would abort trying to connect if it made its
# application object. --data-dir with a name holding a blank and bytes that
# are not UTF-8 keeps the files there, and nowhere else.
#
# Usage: command_line_test.sh TOVRELO VERSION
set -uo pipefail

tovrelo="$1" version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# The program goes into a folder of its own, which is then its usual data
# folder; nothing may land there when another one is named.
mkdir "$work/program"
cp "$tovrelo" "$work/program/tovrelo"
tovrelo="$work/program/tovrelo"

# run EXPECTED_CODE ARGUMENTS...: sets $out and $err.
run() {
    local expected="$1" code
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        "$tovrelo" "$@" >"$work/out" 2>"$work/err" </dev/null
    code=$?
    out="$(cat "$work/out")" err="$(cat "$work/err")"
    if [ "$code" -ne "$expected" ]; then
        fail "tovrelo $* exited $code, not $expected (stderr: $err)"
    fi
}

run 0 --version
[ "$out" = "Tovrelo $version" ] || fail "--version printed '$out'"
[ -z "$err" ] || fail "--version wrote on stderr: $err"
run 0 -v
[ "$out" = "Tovrelo $version" ] || fail "-v printed '$out'"

run 0 --help
case "$out" in
    "Usage: tovrelo [options]"*--data-dir*) ;;
    *) fail "--help printed: $out" ;;
esac
[ -z "$err" ] || fail "--help wrote on stderr: $err"

refused() {
    local reason="$1"
    shift
    run 2 "$@"
    [ -z "$out" ] || fail "tovrelo $* wrote on stdout: $out"
    [ "$err" = "tovrelo: $reason
Try 'tovrelo --help' for more information." ] || fail "tovrelo $* said: $err"
}
refused "Unknown option 'frobnicate'." --frobnicate
refused "Unknown option 'x'." -x
refused "Missing value after '--data-dir'." --data-dir
refused "Unexpected argument 'pong'." pong
touch "$work/file"
refused "Cannot keep the files in '$work/file': Not a directory." --data-dir "$work/file"
refused "Cannot keep the files in '$work/missing/tovrelo': No such file or directory." \
    --data-dir "$work/missing/tovrelo"
[ ! -e "$work/missing" ] || fail "a refused data folder's parent was created"

# The window opens and closes by itself after its first paint.
data="$work/USB stick "$'\xff\xfe'"/tovrelo"
mkdir "$(dirname "$data")"
QT_QPA_PLATFORM=offscreen TOVRELO_REPORT_FIRST_PAINT=1 \
    "$tovrelo" --data-dir "$data" >"$work/out" 2>"$work/err" </dev/null
code=$?
[ "$code" -eq 0 ] || fail "tovrelo --data-dir exited $code: $(cat "$work/err")"
grep -q "^first painted list at " "$work/out" || fail "the window was not painted"
for file in Apps.xml System.lst Tovrelo.ini; do
    [ -f "$data/$file" ] || fail "$file is not in the named data folder"
done
leftovers="$(ls -A "$work/program" | grep -vx tovrelo)"
[ -z "$leftovers" ] || fail "files landed beside the program: $leftovers"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "command line: all cases passed"
