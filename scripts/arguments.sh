# The commands' arguments, read the same way by every command: --help (or -h) prints the usage on
# standard output and exits 0; a wrong argument prints what is wrong and the usage on standard
# error and exits 2. Source it first, before env.sh: it defines functions only and needs nothing
# installed, so both end before any package is installed, any folder made or anything started.
# A command defines usage (its synopsis, what it does, its options) and lists the variables it
# reads in USAGE_ENVIRONMENT; what each variable does is said here, once for all of them.

# One variable's line of the usage.
describe_variable() {
    case $1 in
        GRELK_BUILD) echo "the build folder (default: build/ in the checkout)" ;;
        GRELK_WINEPREFIX) echo "the Wine prefix (default: wineprefix in the build folder)" ;;
        GRELK_LOCK_SECONDS)
            echo "how long to wait for another command that holds the build folder or the"
            echo "prefix before giving up (default 900)" ;;
        WINEDEBUG) echo "Wine's debug channels (default -all,err+module)" ;;
        DISPLAY)
            echo "shows Grelk there until it is closed (in the prefix wineprefix-desktop); unset,"
            echo "or a display that does not answer: a private Xvfb and a screenshot" ;;
        GRELK_SCREENSHOT) echo "where the screenshot goes (default: grelk.png in the build folder)" ;;
        GRELK_DPI)
            echo "Grelk's scale in dots per inch, 96 to 480 (default: on a desktop its"
            echo "scale, from Xft.dpi or the X screen's resolution; without one 96)" ;;
        SOURCE_DATE_EPOCH) echo "the time of every file in the zip (default: the commit's time)" ;;
        GRELK_STORM_SECONDS) echo "as --seconds" ;;
        GRELK_STORM_SEEDS) echo "as --seeds" ;;
        GRELK_STORM_EVENTS) echo "as --events" ;;
        TMPDIR) echo "where the two clones are made and built (default /tmp)" ;;
        *) return 1 ;;
    esac
}

print_usage() {
    usage
    [ ${#USAGE_ENVIRONMENT[@]} -gt 0 ] || return 0
    local name line first
    printf '\nEnvironment:\n'
    for name in "${USAGE_ENVIRONMENT[@]}"; do
        first=$name
        while IFS= read -r line; do
            printf '  %-20s %s\n' "$first" "$line"
            first=
        done < <(describe_variable "$name")
    done
}

# --help: the usage, and nothing else done.
show_help() {
    print_usage
    exit 0
}

# A wrong argument: what is wrong, then the usage, on standard error; exit status 2.
usage_error() {
    printf '%s: %s\n\n' "${0##*/}" "$1" >&2
    print_usage >&2
    exit 2
}

# option_value OPTION ARGS...: the option must be followed by a value (for shift 2).
option_value() {
    [ $# -ge 2 ] || usage_error "$1 needs a value"
}

# positive_number WHAT VALUE: a whole number of 1 or more, written without a sign.
positive_number() {
    [[ $2 =~ ^[1-9][0-9]*$ ]] || usage_error "$1 takes a whole number of 1 or more, not '$2'"
}

# GRELK_DPI, when set and not empty: a whole number from 96 to 480, the bounds that
# tools/grelkenv.py desktop-dpi takes too.
dpi_setting() {
    [ -n "${GRELK_DPI:-}" ] || return 0
    [[ $GRELK_DPI =~ ^[1-9][0-9]{0,3}$ ]] && [ "$GRELK_DPI" -ge 96 ] && [ "$GRELK_DPI" -le 480 ] ||
        usage_error "GRELK_DPI takes a whole number from 96 to 480, not '$GRELK_DPI'"
}
