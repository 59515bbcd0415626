# What the bench/run-* scripts share: the packages they need, the Release
# build they time, and the ROM folder as large as MAME's whole driver list.
# Sourced by bash scripts that set source_dir.

# shellcheck source=../../scripts/lib/packages.sh
source "$source_dir/scripts/lib/packages.sh"

# Debian's MAME names the drivers; Google Benchmark and pugixml are what the
# benchmark programs link with.
bench_packages=("${build_packages[@]}" mame python3 libbenchmark-dev libpugixml-dev)

# Configures the build directory for timing (Release, benchmarks, no tests)
# and builds the given targets.
build_for_timing() {
    local build_dir="$1"
    shift
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTOVRELO_BUILD_BENCHMARKS=ON -DTOVRELO_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build_dir" -j2 --target "$@" >/dev/null
}

# Makes build_dir/bench-fixtures/catalogue once: listfull.txt (MAME's
# -listfull) and mame/roms with one empty zip per driver, named after it;
# empty files list as fast as full ones. Prints the fixture's path.
catalogue_fixture() {
    local build_dir="$1" mame="${MAME:-/usr/games/mame}"
    local fixture="$build_dir/bench-fixtures/catalogue"
    if [ ! -f "$fixture/ready" ]; then
        if [ ! -x "$mame" ]; then
            echo "no MAME at $mame to name the drivers" >&2
            return 1
        fi
        rm -rf "$fixture"
        mkdir -p "$fixture/mame/roms"
        "$mame" -listfull >"$fixture/listfull.txt"
        awk 'NR > 1 && NF > 1 { print $1 ".zip" }' "$fixture/listfull.txt" |
            (cd "$fixture/mame/roms" && xargs touch)
        touch "$fixture/ready"
    fi
    echo "$fixture"
}

# The catalogue's collections, each in build_dir/bench-fixtures/catalogue-KIND
# with the driver list of the zip collection above:
#   zip      that collection itself, one empty zip per driver
#   7z       one empty 7z per driver
#   folders  one folder for each of the first 5,000 drivers, each holding
#            eight empty files
#   merged   one zip per parent machine, and clones.txt (MAME's -listclones),
#            from which the clones of each parent are listed
# Prints the fixture's path.
catalogue_collection_fixture() {
    local build_dir="$1" kind="$2" mame="${MAME:-/usr/games/mame}"
    local zips fixture="$build_dir/bench-fixtures/catalogue-$kind"
    zips=$(catalogue_fixture "$build_dir")
    if [ "$kind" = zip ]; then
        echo "$zips"
        return
    fi
    if [ ! -f "$fixture/ready" ]; then
        rm -rf "$fixture"
        mkdir -p "$fixture/mame/roms"
        cp "$zips/listfull.txt" "$fixture/listfull.txt"
        if [ "$kind" = merged ]; then
            "$mame" -listclones >"$fixture/clones.txt"
        fi
        python3 - "$fixture" "$kind" <<'MAKE'
import os, sys

fixture, kind = sys.argv[1:]
roms = os.path.join(fixture, "mame", "roms")
with open(os.path.join(fixture, "listfull.txt"), encoding="utf-8", errors="replace") as f:
    names = [line.split()[0] for line in list(f)[1:] if len(line.split()) > 1]

def touch(path):
    open(path, "wb").close()

if kind == "7z":
    for name in names:
        touch(os.path.join(roms, name + ".7z"))
elif kind == "folders":
    for name in names[:5000]:
        os.mkdir(os.path.join(roms, name))
        for n in range(8):
            touch(os.path.join(roms, name, f"{name}.{n}"))
elif kind == "merged":
    with open(os.path.join(fixture, "clones.txt"), encoding="utf-8", errors="replace") as f:
        clones = {line.split()[0] for line in list(f)[1:] if len(line.split()) == 2}
    for name in names:
        if name not in clones:
            touch(os.path.join(roms, name + ".zip"))
else:
    sys.exit(f"no collection named {kind}")
MAKE
        touch "$fixture/ready"
    fi
    echo "$fixture"
}

# Makes build_dir/bench-fixtures/startup once: three data folders, each kept
# beside a copy of the program (the data folder is the program's):
#   empty  nothing but the program
#   one    Debian's MAME registered once: a folder with a link to it and a
#          mame.ini naming the ROM folder of catalogue_fixture
#   five   the same MAME registered five times, from five such folders whose
#          mame.ini all name that same ROM folder
# Registered as the settings window does it, with build_dir's register_mame:
# each registration captures MAME's driver list into Drivers.lst. Prints the
# fixture's path.
startup_fixture() {
    local build_dir mame="${MAME:-/usr/games/mame}"
    # Registered by absolute path: the programs run from their own folders.
    build_dir=$(cd "$1" && pwd)
    local catalogue fixture="$build_dir/bench-fixtures/startup"
    catalogue=$(catalogue_fixture "$build_dir")
    if [ ! -f "$fixture/ready" ]; then
        rm -rf "$fixture"
        mkdir -p "$fixture/empty" "$fixture/one" "$fixture/five"
        local n folder
        for n in 1 2 3 4 5; do
            folder="$fixture/mames/mame$n"
            mkdir -p "$folder"
            ln -sfn "$mame" "$folder/mame"
            printf 'rompath                   %s\n' "$catalogue/mame/roms" >"$folder/mame.ini"
            "$build_dir/tools/register_mame" "$fixture/five" "$folder/mame" >/dev/null
        done
        "$build_dir/tools/register_mame" "$fixture/one" "$fixture/mames/mame1/mame" >/dev/null
        touch "$fixture/ready"
    fi
    echo "$fixture"
}
