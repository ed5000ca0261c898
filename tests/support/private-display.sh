#!/bin/sh
# Runs a test program on a private X server: its windows, pointer, keyboard focus and root window are
# nobody else's, while CTest runs other tests at the same time (each on a server of its own). The
# server picks a free display number itself (-displayfd), so tests started together never race for
# one; a cookie keeps other local users off it.
#   private-display.sh build/tests/test_Roads --gtest_filter='RoadNewDocument.*'
set -e
dir=$(mktemp -d "${TMPDIR:-/tmp}/domovia-display.XXXXXX")
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM

mkdir -m 700 "$dir/runtime"
: >"$dir/server"
: >"$dir/client"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server reads every cookie of its file; the client's entry names the display once it is known.
xauth -q -f "$dir/server" add :0 . "$cookie"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -noreset -nolisten tcp -auth "$dir/server" 3>"$dir/display" \
    >"$dir/xvfb.log" 2>&1 &
xvfb=$!
waited=0
until [ -s "$dir/display" ]; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ "$waited" -ge 600 ]; then
        cat "$dir/xvfb.log" >&2
        echo "private-display.sh: the private X server did not start" >&2
        exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
done
number=$(head -n 1 "$dir/display")
xauth -q -f "$dir/client" add ":$number" . "$cookie"

status=0
DISPLAY=":$number" XAUTHORITY="$dir/client" XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=xcb "$@" || status=$?
exit $status
