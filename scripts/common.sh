# Shared by the scripts beside it: packages, builds and Wine. Progress goes to standard error.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian's Wine starts without the preloader that keeps the addresses of Windows free, and its loader is linked at a
# fixed address with the C heap placed at random in the gigabyte above it. About one start in 4,000 that heap covers the
# page that every Windows process shares with the kernel, and Wine exits with status 1 before the program runs, saying
# why only on a debug channel that is off. The script therefore runs itself, and so every Wine process it starts,
# without address randomisation; the heap then starts right above the loader, far below that page.
readonly no_randomisation=0x0040000
if (((0x$(</proc/self/personality) & no_randomisation) == 0)) && setarch --addr-no-randomize true 2>/dev/null; then
    exec setarch --addr-no-randomize "$BASH" "$0" "$@"
fi

build_packages=(clang lld cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 libboost-dev python3)

export WINEPREFIX=$root/build/wine
export WINEDEBUG=-all
# With Wine's debugger on, a crashed program hangs on an invisible dialog or exits with status 0.
export WINEDLLOVERRIDES='mscoree,mshtml=;winedbg.exe=d'
# Wine converts file names and arguments by the locale.
export LC_ALL=C.UTF-8

# install_packages PACKAGE...: installs those that are missing.
install_packages() {
    local package missing=() sudo=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# configure PRESET: needed once; after that Ninja reconfigures by itself.
configure() {
    [[ -f $root/build/$1/build.ninja ]] || cmake -S "$root" --preset "$1" >&2
}

# build PRESET [TARGET...]
build() {
    configure "$1"
    ninja -C "$root/build/$1" "${@:2}" >&2
}

# Seconds for which the Wine server of the project's prefix outlives its last program. Scripts that run at the same time
# share that server, so no script stops it: the others' programs would die with it, with status 1 or even 0 and without
# a word.
readonly wine_lingers=10

# Has a Wine server for the project's own prefix up, creating the prefix the first time. What starts here lives on past
# the script, so it gets none of the script's locks.
start_wine() {
    if [[ ! -f $WINEPREFIX/.ready ]]; then
        (
            flock 8
            [[ -f $WINEPREFIX/.ready ]] || create_wine_prefix
        ) 8>"$root/build/wine.lock"
    fi
    # A server that another script started is already up, which makes this fail, and serves just as well.
    wineserver -p$wine_lingers </dev/null >/dev/null 2>&1 9>&- || true
    wine wineboot </dev/null >/dev/null 2>&1 9>&-
}

create_wine_prefix() {
    echo "Creating the Wine prefix" >&2
    mkdir -p "$WINEPREFIX"
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wine winecfg -v win10 >/dev/null 2>&1
    # The server writes the registry out as it ends.
    wineserver -k 2>/dev/null || true
    wineserver -w
    touch "$WINEPREFIX/.ready"
}

# build_quietly TARGET: what the build says is shown only when it fails, so that a message of the program stands alone.
build_quietly() {
    local log=$root/build/run.log
    [[ -f $root/build/release/bin/$1.exe ]] || echo "Building qzdom; the first time takes a few minutes" >&2
    (build release "$1") 2>"$log" || {
        cat "$log" >&2
        exit 1
    }
}

# run_release_program TARGET [ARGUMENT...]: installs what is missing, builds the program and runs it under Wine.
run_release_program() {
    install_packages "${build_packages[@]}"
    mkdir -p "$root/build"
    output=$(mktemp)
    trap 'rm -f "$output"' EXIT

    # Runs take turns, so that none builds the program that another is running. The output waits in a file, so that a
    # slow reader holds up no other run.
    (
        flock 9
        build_quietly "$1"
        start_wine
        wine "$root/build/release/bin/$1.exe" "${@:2}" </dev/null >"$output" 9>&-
    ) 9>"$root/build/run.lock"
    cat "$output"
}
