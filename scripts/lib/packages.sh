# Installs the Debian packages named in the arguments that are missing.
# As root it installs them; as another user it says what to install and fails.
install_missing_packages() {
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "Please install these packages first (as root):" >&2
        echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# What building Tovrelo needs.
# The ROM audit reads zip directories with zlib's minizip and 7z headers with
# libarchive.
# Its translations are compiled with Qt's Linguist tools; Qt's own texts (file
# chooser, standard buttons) in the user's language come with Qt's translations.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libminizip-dev libarchive-dev zlib1g-dev)
