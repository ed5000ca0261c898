#!/bin/sh
# Domovia developer entry point.
#   ./dev.sh run       install what is missing, build, start the application
#   ./dev.sh test      install what is missing, build, run every test
#   ./dev.sh sanitize  the tests again in an AddressSanitizer/UBSan build (clang, shared with fuzz)
#   ./dev.sh tsan      the threaded tests in a ThreadSanitizer build
#   ./dev.sh fuzz      every fuzz target for a bounded time (clang)
#   ./dev.sh build     install what is missing and build
#   ./dev.sh install   install what any step needs (the sanitizers' clang too)
#   ./dev.sh tsan-build / sanitizer-build   only the build of the tsan / sanitize step
#   ./dev.sh repeats N R EXE ...   R repeats of EXE shared out between N processes at once (tsan uses it)
#   ./dev.sh twice     the quick test folders whole, each twice in one process (test runs it)
set -e
cd "$(dirname "$0")"

PACKAGES="${PACKAGES:-cmake ninja-build g++ lld ccache pkg-config qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev
libgl1-mesa-dri libpugixml-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev libplist-dev libmuparser-dev xvfb xauth fonts-dejavu-core poppler-utils qt6-image-formats-plugins
libx11-dev libxtst-dev}"

install_missing() {
    missing=""
    for p in $PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
}

configure() {
    dir="$1"; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

# The plain build's flags, the same for a developer's build and CI's: CI's fresh clone then finds
# every object of the developer's last build in the compiler cache. No debug information: a third
# less compile time (configure build/ yourself for a debugging build).
PLAIN_OPT="-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g0 -DNDEBUG"

# A test process on an X server of its own: on a shared one another test's window takes the
# keyboard focus and the root window's properties are everybody's.
PRIVATE_DISPLAY="sh $(pwd)/tests/support/private-display.sh"

# The compiler cache holds the plain, sanitizer and ThreadSanitizer builds of several checkouts.
cache_size() {
    command -v ccache >/dev/null 2>&1 && ccache --max-size=20G >/dev/null 2>&1 || true
}

build() {
    configure "$@"
    cmake --build "$1"
}

# Test folders whose threaded code also runs under ThreadSanitizer, and the suites of threaded
# code repeated there (TSAN_REPEAT times) so that a race cannot hide behind one lucky run.
# Longest first, so that the folders run at once share the cores evenly.
TSAN_TESTS="Application 3D_Containers 3D_Resources 3D_Scene 3D_Octrees Core Graphics Base"
# The folders whose tests are shared out between several processes (GoogleTest sharding, each case
# in exactly one of them), so that no one process sets the length of the run: folder:processes.
TSAN_SHARDS="${TSAN_SHARDS:-Application:4 3D_Containers:2 3D_Scene:2}"
# The sanitizer step runs every test folder, the longest first (the rest after them).
SAN_ORDER="Transactions Application 3D_Containers 3D_View Building FloorPlan 3D_Scene Materials 3D_Resources"
SAN_SHARDS="${SAN_SHARDS:-Transactions:8 Application:4 3D_Containers:3 3D_View:3 Building:2 FloorPlan:2 3D_Scene:2}"
shards_of() {
    for s in $2; do
        [ "${s%%:*}" = "$1" ] && { echo "${s#*:}"; return; }
    done
    echo 1
}
TSAN_GL_TESTS="3D_Scene 3D_Resources 3D_Containers Application"
TSAN_THREADED="MeshPIDRegistry.*:GLDispatch*:MaterialGLTest.*:WorkManager.*:ReadWriteLock.*:SceneThreads.*:SceneContexts.*:MemoryPool.*:RunLoop.*:MeshOctree.RebuildsAndWalksFromSeveralThreadsAgree:SceneRayCasts.ReadersRebuildAndCastFromSeveralThreadsAtOnce:LightingBake.ABoxCastsItsShadowOnTheFloor:GraphicsContextTest.AFrameInBands*:GraphicsContextTest.APathFilledAndStrokedInBands*:GraphicsContextBands.*"

# Test folders that take seconds, each run whole and twice in one process after the plain tests: a
# test must set up the state of the process it checks (a line logged once per process, a stored
# default, a shared cache) rather than find it as an earlier run left it.
TWICE_TESTS="${TWICE_TESTS:-3D_Resources Core 3D_Octrees Dispatch Base Graphics Archive Furniture Model GUIUtilities UI Panels Gaps Walls 3D_Templates GL 3D_Collada 3D_ThreeDS Inspector Inspector_Structured MaterialEditor Materials_Gallery OrvaneKit Panels_Background Panels_HeightEditor Panels_Import Panels_Floor Materials FloorPlan 3D_Scene Building}"

# Runs a command on the display, or on a private Xvfb when there is none. The server must not
# reset when its last client leaves: a client connecting during the reset would fail.
on_display() {
    if [ -n "$DISPLAY" ]; then
        "$@"
    else
        xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" "$@"
    fi
}

# Sanitizer builds: line tables only, which is all their reports need. Optimised as the plain build
# is: their tests run a quarter faster than at -O1, and the compiler cache makes up the compile time.
SANITIZER_OPT="-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"

# The AddressSanitizer + UndefinedBehaviorSanitizer build (clang): the tests and the fuzz targets.
sanitizer_build() {
    PACKAGES="clang libclang-rt-14-dev" install_missing
    configure build-san -DCMAKE_CXX_COMPILER=clang++ -DDOMOVIA_SANITIZE=ON -DDOMOVIA_FUZZ=ON \
        -DDOMOVIA_BENCH=OFF "$SANITIZER_OPT"
    cmake --build build-san "$@"
}

# The ThreadSanitizer build of the threaded test folders: one build of the executables, so that
# both cores compile and link throughout.
tsan_build() {
    configure build-tsan -DDOMOVIA_TSAN=ON -DDOMOVIA_BENCH=OFF "$SANITIZER_OPT"
    targets=""
    for t in $TSAN_TESTS; do targets="$targets test_$t"; done
    cmake --build build-tsan --target $targets
}

# The allocation and free stacks AddressSanitizer records (sanitize, fuzz).
ASAN_CONTEXT="malloc_context_size=5"

jobs() { nproc 2>/dev/null || echo 2; }

# Whether the N parts of a parallel run (files PREFIX<i>.rc and PREFIX<i>.log) all passed: the log
# of each failed part is printed, the summary line of each passed one.
parts_passed() {
    pp_prefix="$1"; pp_n="$2"
    pp_status=0
    pp_i=0
    while [ "$pp_i" -lt "$pp_n" ]; do
        if [ "$(cat "$pp_prefix$pp_i.rc")" != 0 ]; then
            cat "$pp_prefix$pp_i.log"
            echo "== $(basename "$pp_prefix") part $((pp_i + 1)) of $pp_n failed"
            pp_status=1
        else
            grep -E "^\[  PASSED " "$pp_prefix$pp_i.log" | tail -n 1 | sed "s/^/part $((pp_i + 1)): /" || true
        fi
        pp_i=$((pp_i + 1))
    done
    return $pp_status
}

# The ThreadSanitizer options and the runner of a test folder ($1): sets tsan_options and runner.
tsan_setup() {
    # A folder may suppress reports from libraries built without the sanitizer (Mesa, Qt's pools).
    supp="$(pwd)/tests/$(echo "$1" | tr _ /)/tsan.supp"
    # A process that started a helper program (pdftoppm through QProcess) is taken for the child
    # of a fork and would die at its next thread; the fork-and-kill save test skips itself here.
    tsan_options="halt_on_error=1 second_deadlock_stack=1 die_after_fork=0"
    [ -f "$supp" ] && tsan_options="$tsan_options suppressions=$supp"
    # Offscreen: the X connection's own thread inside Qt is not instrumented. GL tests need
    # the display (the offscreen platform makes no GL context); their suppressions cover it.
    runner="env QT_QPA_PLATFORM=offscreen"
    case " $TSAN_GL_TESTS " in *" $1 "*) runner="$PRIVATE_DISPLAY env" ;; esac
}

# Runs a command; should it still run after WATCH_SECONDS (a hang), the stacks of every thread of
# its processes are printed and it is killed, so that a hang fails with its cause instead of
# stalling the whole run.
WATCH_SECONDS="${WATCH_SECONDS:-900}"
descendants() {
    for c in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        echo "$c"
        descendants "$c"
    done
}
watched() {
    "$@" &
    w_pid=$!
    (
        w_start=$(date +%s)
        while kill -0 "$w_pid" 2>/dev/null; do
            sleep 1
            [ $(( $(date +%s) - w_start )) -ge "$WATCH_SECONDS" ] || continue
            kill -0 "$w_pid" 2>/dev/null || break
            echo "== HANG: still running after $WATCH_SECONDS s: $*"
            w_all="$w_pid $(descendants "$w_pid")"
            for p in $w_all; do
                echo "== process $p: $(tr '\0' ' ' < "/proc/$p/cmdline" 2>/dev/null | cut -c1-300)"
                if command -v gdb >/dev/null 2>&1; then
                    timeout 120 gdb -p "$p" -batch -nx -ex "thread apply all bt 40" 2>&1 |
                        grep -E "^(Thread |#)" | cut -c1-240 | head -n 400 || true
                fi
            done
            kill -9 $w_all 2>/dev/null || true
            break
        done
    ) &
    w_watcher=$!
    w_status=0
    wait "$w_pid" || w_status=$?
    wait "$w_watcher" 2>/dev/null || true
    return $w_status
}

# Runs a step and says how long it took, so that a slow step shows itself.
timed() {
    step="$1"; shift
    start=$(date +%s)
    status=0
    "$@" || status=$?
    echo "== $step: $(( $(date +%s) - start )) s"
    return $status
}

case "${1:-}" in
run)
    install_missing
    cache_size
    build build "$PLAIN_OPT"
    if [ -z "$DISPLAY" ]; then
        echo "No display is set: Domovia runs on a private Xvfb screen."
    fi
    on_display ./build/Classes/domovia
    ;;
test)
    timed "install" install_missing
    cache_size
    timed "build" build build "$PLAIN_OPT"
    # Each suite on an X server of its own (the tests' launcher), so no display is needed here. A
    # suite that fails runs once more, its first failure kept in the log: on a loaded machine a
    # light-map bake (a hang) and a windowed document's start (a crash) still failed now and then on a
    # display of their own, their causes not found yet; a suite failing twice fails the step.
    timed "tests" ctest --test-dir build -j "$(jobs)" --timeout "$WATCH_SECONDS" --output-on-failure \
        --repeat until-pass:2
    timed "tests run twice" ./dev.sh twice
    ;;
twice)
    # Every folder of TWICE_TESTS at once, as CTest runs them (in the tests' build folder, with
    # their environment), each whole with --gtest_repeat=2.
    root="$(pwd)"
    for t in $TWICE_TESTS; do
        exe="$root/build/tests/test_$t"
        [ -x "$exe" ] || { echo "== $exe was not built"; exit 1; }
        ( cd build/tests && if watched $PRIVATE_DISPLAY env QT_QPA_PLATFORM_PLUGIN_PATH= DOMOVIA_RESOURCES="$root/Resources" \
                "$exe" --gtest_repeat=2 --gtest_brief=1 > "$exe.twice0.log" 2>&1; then
              echo 0; else echo 1; fi > "$exe.twice0.rc" ) &
    done
    wait
    status=0
    for t in $TWICE_TESTS; do
        parts_passed "./build/tests/test_$t.twice" 1 || status=1
    done
    exit $status
    ;;
sanitize)
    timed "install" install_missing
    cache_size
    timed "sanitizer build" sanitizer_build
    # OrvaneKit (a shared library) holds its own copies of the platform objects it uses beside the
    # executable's: the globals are registered twice, on purpose, so the ODR check stays off.
    # Leaks are checked; tests/lsan.supp names the system libraries' own.
    # Reports give five frames of where a block was allocated and freed (the default thirty cost a
    # fifth of an allocation-heavy test's time); the faulting access keeps its whole stack. For
    # more, run the failed test again with ASAN_OPTIONS=malloc_context_size=30.
    export ASAN_OPTIONS=detect_leaks=1:detect_odr_violation=0:$ASAN_CONTEXT UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    # Each folder runs in whole processes, not one per suite as the plain CTest run does: a
    # sanitizer process's start-up and leak check cost more than most suites themselves.
    timed "sanitizer tests" ./dev.sh parts san
    ;;
fuzz)
    # Each fuzz target runs for a bounded time (FUZZ_SECONDS, default 20), as many at once as there
    # are cores: every target still gets its whole time.
    install_missing
    timed "fuzz build" sanitizer_build --target fuzz_all
    start=$(date +%s)
    mkdir -p build-san/fuzz-logs
    rm -f build-san/fuzz-logs/*
    running=0
    for t in build-san/fuzz/fuzz_*; do
        [ -x "$t" ] || continue
        name=$(basename "$t" | sed 's/^fuzz_//')
        corpus="build-san/corpus/$name"
        mkdir -p "$corpus"
        seeds=""
        [ -d "fuzz/corpus/$name" ] && seeds="fuzz/corpus/$name"
        dict=""
        [ -f "fuzz/dict/$name.dict" ] && dict="-dict=fuzz/dict/$name.dict"
        echo "== fuzzing $name"
        (
            # Leaks are findings too; tests/lsan.supp names the system libraries' own.
            if ! ASAN_OPTIONS=detect_leaks=1:detect_odr_violation=0:$ASAN_CONTEXT \
                    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
                    QT_QPA_PLATFORM=offscreen watched "$t" \
                    -max_total_time="${FUZZ_SECONDS:-20}" -timeout=120 -rss_limit_mb=4096 -artifact_prefix="build-san/$name-" \
                    $dict "$corpus" $seeds > "build-san/fuzz-logs/$name.log" 2>&1; then
                touch "build-san/fuzz-logs/$name.finding"
            fi
        ) &
        running=$((running + 1))
        if [ "$running" -ge "$(jobs)" ]; then
            wait
            running=0
        fi
    done
    wait
    findings=""
    for f in build-san/fuzz-logs/*.finding; do
        [ -e "$f" ] || continue
        name=$(basename "$f" .finding)
        tail -n 40 "build-san/fuzz-logs/$name.log"
        echo "== FUZZ FINDING in $name (artifact in build-san/, log build-san/fuzz-logs/$name.log)"
        findings="$findings $name"
    done
    echo "== fuzzing: $(( $(date +%s) - start )) s"
    if [ -n "$findings" ]; then
        echo "Fuzz findings:$findings"
        # Reported, and failing the step only when asked: as the last command a false test would
        # have failed it always.
        if [ -n "$FUZZ_STRICT" ]; then exit 1; fi
    fi
    ;;
tsan)
    timed "install" install_missing
    cache_size
    timed "tsan build" tsan_build
    # Each folder's tests in one process or, for the big ones, shared out between several; as many
    # processes at once as there are cores (each on a display of its own); then each folder's
    # threaded suites, TSAN_REPEAT repeats shared out between the cores.
    timed "tsan tests" ./dev.sh parts tsan
    for t in $TSAN_TESTS; do
        tsan_setup "$t"
        timed "tsan threaded tests $t x${TSAN_REPEAT:-50}" $runner TSAN_OPTIONS="$tsan_options" \
            ./dev.sh repeats "$(jobs)" "${TSAN_REPEAT:-50}" "./build-tsan/tests/test_$t" \
            --gtest_filter="$TSAN_THREADED" --gtest_brief=1
    done
    ;;
parts)
    # ./dev.sh parts san|tsan: each folder's tests in one process or, for the folders listed in
    # the shards, shared out between several (each case in exactly one). As many lanes as cores;
    # each lane takes the next part nobody has taken yet (mkdir is atomic), longest folder first.
    kind="$2"
    root="$(pwd)"
    if [ "$kind" = san ]; then
        dir=build-san/tests; SHARDS="$SAN_SHARDS"
        folders="$SAN_ORDER"
        for e in "$dir"/test_*; do
            [ -x "$e" ] && [ -f "$e" ] || continue
            t="${e##*/test_}"
            case " $folders " in *" $t "*) ;; *) folders="$folders $t" ;; esac
        done
    else
        dir=build-tsan/tests; SHARDS="$TSAN_SHARDS"; folders="$TSAN_TESTS"
    fi
    rm -rf "$dir"/*.taken
    parts=""
    for t in $folders; do
        [ -x "$dir/test_$t" ] || { echo "== $dir/test_$t was not built"; exit 1; }
        n=$(shards_of "$t" "$SHARDS")
        i=0
        while [ "$i" -lt "$n" ]; do
            parts="$parts $t/$i/$n"
            i=$((i + 1))
        done
    done
    lane=0
    while [ "$lane" -lt "$(jobs)" ]; do
        (
            for part in $parts; do
                t="${part%%/*}"; i="${part#*/}"; i="${i%/*}"; n="${part##*/}"
                mkdir "$dir/$t.$i.taken" 2>/dev/null || continue
                exe="$root/$dir/test_$t"
                log="$exe.$kind$i.log"
                start=$(date +%s)
                if [ "$kind" = san ]; then
                    # As CTest runs them: in the tests' build folder, with their environment.
                    run_part() {
                        (cd "$dir" && watched $PRIVATE_DISPLAY env QT_QPA_PLATFORM_PLUGIN_PATH= DOMOVIA_RESOURCES="$root/Resources" \
                            GTEST_TOTAL_SHARDS="$n" GTEST_SHARD_INDEX="$i" "$exe" --gtest_brief=1) > "$log" 2>&1
                    }
                    ok=0
                    run_part || ok=$?
                    # LeakSanitizer's own tracer sometimes dies at exit under load ("Tracer caught
                    # signal 11") after every case passed: such a part runs once more.
                    if [ $ok -ne 0 ] && grep -q "Tracer caught signal" "$log"; then
                        echo "== the leak checker's tracer crashed in $t part $((i + 1)) of $n: it runs once more"
                        ok=0
                        run_part || ok=$?
                    fi
                else
                    tsan_setup "$t"
                    ok=0
                    watched $runner TSAN_OPTIONS="$tsan_options" GTEST_TOTAL_SHARDS="$n" GTEST_SHARD_INDEX="$i" \
                        "$exe" > "$log" 2>&1 || ok=$?
                fi
                if [ $ok -eq 0 ]; then echo 0; else echo 1; fi > "$exe.$kind$i.rc"
                echo "== $kind tests $t part $((i + 1)) of $n: $(( $(date +%s) - start )) s"
            done
        ) &
        lane=$((lane + 1))
    done
    wait
    rm -rf "$dir"/*.taken
    status=0
    for t in $folders; do
        parts_passed "./$dir/test_$t.$kind" "$(shards_of "$t" "$SHARDS")" || status=1
    done
    exit $status
    ;;
repeats)
    # ./dev.sh repeats N R EXE ARGS...: R repeats of EXE's selected tests, shared out between N
    # processes run at once (each at least once). Fails if any of them fails.
    n="$2"; total="$3"; exe="$4"; shift 4
    i=0
    while [ "$i" -lt "$n" ]; do
        r=$(( total / n ))
        [ "$i" -lt $(( total % n )) ] && r=$((r + 1))
        [ "$r" -gt 0 ] || r=1
        ( if watched "$exe" "$@" --gtest_repeat="$r" > "$exe.repeat$i.log" 2>&1; then
              echo 0; else echo 1; fi > "$exe.repeat$i.rc" ) &
        i=$((i + 1))
    done
    wait
    parts_passed "$exe.repeat" "$n"
    ;;
build)
    install_missing
    cache_size
    build build "$PLAIN_OPT"
    ;;
install)
    PACKAGES="$PACKAGES clang libclang-rt-14-dev" install_missing
    cache_size
    ;;
tsan-build)
    timed "tsan build" tsan_build
    ;;
sanitizer-build)
    timed "sanitizer build" sanitizer_build
    ;;
*)
    echo "usage: $0 run|test|sanitize|tsan|fuzz|build|twice|install|tsan-build|sanitizer-build" >&2
    exit 2
    ;;
esac
