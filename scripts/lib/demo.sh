# Prepares a demo MAME installation that the real MAME runs without any ROM
# file, and registers it in a Tovrelo data directory.
#
#   prepare_demo DEMO_FOLDER DATA_DIRECTORY REGISTER_TOOL
#
# DEMO_FOLDER gets "mame" (a link to Debian's MAME), "mame.ini" naming its
# "roms" and "artwork" folders, an empty zip per demo game in "roms" and, in
# "artwork", a picture of each machine that runs without ROMs, taken from the
# running emulator, with an icon made from it. A data directory that already
# has a registry (Apps.xml) is the user's and is left exactly as it is.

demo_mame=${DEMO_MAME:-/usr/games/mame}
# These four are built from discrete logic: MAME runs them with no ROM file.
demo_playable=(breakout pong pongd rebound)
# Well-known drivers, listed as installed games (MAME would ask for their ROMs).
demo_listed=(1942 defender dkong galaga mslug neogeo pacman sf2)

prepare_demo() {
    local folder="$1" data="$2" register="$3"
    if [ -e "$data/Apps.xml" ]; then
        echo "Keeping the registry in $data as it is."
        return 0
    fi
    if [ ! -f "$folder/ready" ]; then
        make_demo_folder "$folder"
        touch "$folder/ready"
    fi
    "$register" "$data" "$folder/mame"
}

make_demo_folder() {
    local folder="$1"
    echo "Preparing a demo MAME installation in $folder"
    mkdir -p "$folder/roms" "$folder/artwork"
    ln -sfn "$demo_mame" "$folder/mame"
    printf 'rompath                   %s\nartpath                   %s\n' \
        "$folder/roms" "$folder/artwork" >"$folder/mame.ini"
    local name
    for name in "${demo_playable[@]}" "${demo_listed[@]}"; do
        write_empty_zip "$folder/roms/$name.zip"
    done
    for name in "${demo_playable[@]}"; do
        take_demo_picture "$folder" "$name" || echo "No picture of $name (MAME did not make one)"
    done
}

# The 22-byte end record alone is a valid zip without entries.
write_empty_zip() {
    { printf 'PK\005\006' && head -c 18 /dev/zero; } >"$1"
}

# Runs the machine without video or sound for a few seconds of emulated time,
# lets MAME save one frame, and keeps it as the game's artwork and icon.
take_demo_picture() {
    local folder="$1" name="$2"
    local work size=400x300
    [ "$name" = breakout ] && size=300x400 # a portrait screen
    work="$(mktemp -d)"
    cat >"$work/snapshot.lua" <<'LUA'
local frames = 0
emu.register_frame_done(function()
    frames = frames + 1
    if frames == 240 then manager.machine.video:snapshot() end
    if frames == 250 then manager.machine:exit() end
end, "demo_snapshot")
LUA
    # MAME sometimes crashes while exiting after the picture is saved; only
    # the picture counts.
    (cd "$work" && HOME="$work" timeout 120 "$demo_mame" "$name" -noreadconfig \
        -rompath "$folder/roms" -video none -sound none -nothrottle -skip_gameinfo \
        -snapsize "$size" -snapshot_directory "$work/snap" -homepath "$work" \
        -cfg_directory "$work/cfg" -nvram_directory "$work/nvram" \
        -autoboot_script "$work/snapshot.lua"
        true) >/dev/null 2>&1
    local picture="$work/snap/$name/0000.png"
    if [ -f "$picture" ]; then
        cp "$picture" "$folder/artwork/$name.png"
        # 32 pixels for the list, 64 for a screen of twice the density.
        convert "$picture" \( -clone 0 -resize '32x32!' \) \( -clone 0 -resize '64x64!' \) \
            -delete 0 "$folder/artwork/$name.ico"
    fi
    rm -rf "$work"
    [ -f "$folder/artwork/$name.png" ]
}
