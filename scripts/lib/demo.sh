# Prepares a demo MAME installation that the real MAME runs without any ROM
# file, and registers it in a Tovrelo data directory.
#
#   prepare_demo DEMO_FOLDER DATA_DIRECTORY REGISTER_TOOL
#
# DEMO_FOLDER gets "mame" (a link to Debian's MAME), "mame.ini" naming its
# "roms", "artwork" and "snap" folders, an empty zip per demo game in "roms"
# (one game's set an empty 7z archive, another's an empty folder)
# and, for each machine that runs without ROMs, a snapshot taken by the
# running emulator into "snap/<game>/0000.png" as its snapshot key does, with
# an icon made from it in "artwork". Some of them also get the snapshot as
# their artwork picture; the others show MAME's snapshot. A data directory
# that already has a registry (Apps.xml) is the user's and is left exactly as
# it is.

demo_mame=${DEMO_MAME:-/usr/games/mame}
# These four are built from discrete logic: MAME runs them with no ROM file.
demo_playable=(breakout pong pongd rebound)
# Well-known drivers, listed as installed games (MAME would ask for their ROMs).
demo_listed=(1942 defender dkong galaga mslug neogeo pacman sf2)
# Two more built from discrete logic, their sets kept the other ways MAME
# reads: an archive in 7z form and a folder.
demo_7z=(antiairc)
demo_folder_sets=(crashnsc)
# Those of the four whose snapshot is copied into the artwork folder too; the
# information window of the others shows MAME's snapshot itself.
demo_artwork=(breakout rebound)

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
    # MAME's snapshot key writes into snap/<game>/ of the demo folder.
    printf 'snapshot_directory        %s\n' "$folder/snap" >>"$folder/mame.ini"
    local name
    for name in "${demo_playable[@]}" "${demo_listed[@]}"; do
        write_empty_zip "$folder/roms/$name.zip"
    done
    for name in "${demo_7z[@]}"; do
        write_empty_7z "$folder/roms/$name.7z"
    done
    for name in "${demo_folder_sets[@]}"; do
        mkdir -p "$folder/roms/$name"
    done
    for name in "${demo_playable[@]}"; do
        take_demo_picture "$folder" "$name" || echo "No picture of $name (MAME did not make one)"
    done
}

# The 32-byte signature header with an empty next header: a 7z archive
# without entries, which MAME opens.
write_empty_7z() {
    { printf '7z\274\257\047\034\000\004\215\233\325\017' && head -c 20 /dev/zero; } >"$1"
}

# The 22-byte end record alone is a valid zip without entries.
write_empty_zip() {
    { printf 'PK\005\006' && head -c 18 /dev/zero; } >"$1"
}

# Takes one snapshot of the machine into the demo's snapshot folder as MAME's
# snapshot key does: snap/<game>/0000.png, or the first number not taken yet.
# The game's icon is made from the first, and for the games of demo_artwork
# its artwork picture too.
take_demo_picture() {
    local folder="$1" name="$2" size=400x300
    [ "$name" = breakout ] && size=300x400 # a portrait screen
    take_snapshot "$folder" "$name" "$size"
    local picture="$folder/snap/$name/0000.png"
    [ -f "$picture" ] || return 1
    # 32 pixels for the list, 64 for a screen of twice the density.
    convert "$picture" \( -clone 0 -resize '32x32!' \) \( -clone 0 -resize '64x64!' \) \
        -delete 0 "$folder/artwork/$name.ico"
    if [[ " ${demo_artwork[*]} " == *" $name "* ]]; then
        cp "$picture" "$folder/artwork/$name.png"
    fi
}

# Runs the machine without video or sound for a few seconds of emulated time
# and lets MAME take a snapshot of SIZE pixels into FOLDER/snap.
#
#   take_snapshot FOLDER GAME SIZE
take_snapshot() {
    local folder="$1" name="$2" size="$3" work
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
    # the picture counts, also for a caller that stops at the first failure.
    (cd "$work" && HOME="$work" timeout 120 "$demo_mame" "$name" -noreadconfig \
        -rompath "$folder/roms" -video none -sound none -nothrottle -skip_gameinfo \
        -snapsize "$size" -snapshot_directory "$folder/snap" -homepath "$work" \
        -cfg_directory "$work/cfg" -nvram_directory "$work/nvram" \
        -autoboot_script "$work/snapshot.lua" || true) >/dev/null 2>&1
    rm -rf "$work"
}
