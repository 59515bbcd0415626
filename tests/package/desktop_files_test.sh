#!/usr/bin/env bash
# Checks what a desktop and a software centre read about Tovrelo: the desktop
# entry passes desktop-file-validate, the metainfo passes
# `appstreamcli validate --no-net`, the manual page formats without a
# warning, and the three agree with each other and with the build.
#
# Usage: desktop_files_test.sh SOURCE_DIR APP_ID VERSION TOVRELO
# Exits 77 (skipped) when a validator is missing; with CI=true that is a
# failure instead.
set -uo pipefail

source_dir="$1" id="$2" version="$3" tovrelo="$4"
desktop="$source_dir/src/windows/resources/$id.desktop"
metainfo="$source_dir/share/metainfo/$id.metainfo.xml"
manual="$source_dir/share/man/tovrelo.6"

for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null; then
        if [ "${CI:-}" = true ]; then
            echo "desktop files test failed: $tool is missing (CI=true)" >&2
            exit 1
        fi
        echo "desktop files test skipped: $tool is missing"
        exit 77
    fi
done

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# desktop-file-validate prints nothing for a valid entry, hints included.
said="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate failed"
[ -z "$said" ] || fail "desktop-file-validate said: $said"

# Errors and warnings fail; the only remark left is the pedantic one about
# the capital letter of the id, which follows the reverse-DNS convention.
said="$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)" ||
    fail "appstreamcli validate failed: $said"
remarks="$(grep -E '^[EWIP]: ' <<<"$said" | grep -v 'cid-contains-uppercase-letter')"
[ -z "$remarks" ] || fail "appstreamcli said: $remarks"

# The software centre finds the entry by the metainfo's launchable.
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
grep -qx 'Categories=Game;Emulator;' "$desktop" || fail "the entry's categories"
grep -qx 'Exec=tovrelo' "$desktop" || fail "the entry does not start tovrelo"
# The newest release comes first and is the version the build makes.
newest="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)"
[ "$newest" = "$version" ] || fail "the newest release is $newest, the build makes $version"
# Every screenshot is one of docs/, published under the same name.
while read -r url; do
    [ -f "$source_dir/docs/$(basename "$url")" ] || fail "no docs/$(basename "$url") for $url"
done < <(grep -o '<image[^>]*>[^<]*' "$metainfo" | sed 's/.*>//')
grep -q '<image' "$metainfo" || fail "the metainfo shows no screenshot"

said="$(MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)"
[ -z "$said" ] || fail "the manual page gives warnings: $said"
# Every option the program offers is described in the manual.
help="$(env -u DISPLAY "$tovrelo" --help)" || fail "tovrelo --help failed"
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "${option//-/\\-}" "$manual" || fail "the manual page does not describe $option"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "desktop entry, metainfo and manual page: valid"
