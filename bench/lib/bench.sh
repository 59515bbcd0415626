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
