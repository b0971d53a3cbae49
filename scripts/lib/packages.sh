# The Debian 12 packages that the scripts need, and their installation. Source this, then for example:
#
#   require_packages "${build_packages[@]}" "${win32_packages[@]}" imagemagick

build_packages=(cmake ninja-build g++ googletest)
win32_packages=(g++-mingw-w64-i686-posix wine wine32:i386 fonts-wine qemu-user xvfb)

# Says which of the packages are missing and installs them, through sudo for an ordinary user.
require_packages() {
    local package missing=() as_root=()
    if ! command -v dpkg-query >/dev/null; then
        echo "This is no Debian system; going on in the hope that it has the likes of: $*" >&2
        return
    fi
    for package; do
        [[ $(dpkg-query --show --showformat='${db:Status-Status}\n' "$package" 2>/dev/null) =~ (^|$'\n')installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0

    echo "Installing the missing packages: ${missing[*]}" >&2
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "That needs root, and there is no sudo. Run this once as root." >&2
            return 1
        fi
        as_root=(sudo)
    fi
    {
        [[ ${missing[*]} != *:i386* ]] || "${as_root[@]}" dpkg --add-architecture i386
    } && "${as_root[@]}" apt-get update -qq >&2 &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -qq --no-install-recommends "${missing[@]}" >&2
}
