#!/usr/bin/env bash
# Start-up time to the first painted window, peak memory and idle processor use of Zellbild,
# side by side with sgt-pattern (Debian's sgt-puzzles), each started the same way in a private
# Xvfb. Usage: bench/startup.sh [runs] (default 5; needs xvfb, a C compiler, libx11-dev, dbus
# and sgt-puzzles; builds the release program as ./zellbild.sh run does).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
idle_seconds=10
zellbild=build/release/app/zellbild
pattern=/usr/games/sgt-pattern

for tool in Xvfb cc dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$pattern" ] || { echo "missing: $pattern (apt-get install sgt-puzzles)" >&2; exit 1; }
# The program as the README's run command builds it.
cmake --preset release >/dev/null
cmake --build --preset release --target zellbild >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The probe starts the program itself (so the clock starts at the exec), samples the program's
# top-level window every 2 ms, and afterwards finds the first sample that already shows what
# the settled window shows (99.5 % of the sampled pixels: a running clock label may differ).
cat >"$work/probe.c" <<'C'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MAX_FRAMES = 4000, STEP = 4 };

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static Window find_window(Display* d) {
    Window root = DefaultRootWindow(d), parent, *children = NULL, found = 0;
    unsigned count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            a.width > 50 && a.height > 50)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

static long process_ticks(pid_t pid) {
    char path[64], line[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    if (!fgets(line, sizeof line, f)) { fclose(f); return -1; }
    fclose(f);
    char* p = strrchr(line, ')');
    long utime = 0, stime = 0;
    /* fields after the command: state(3) ... utime(14) stime(15) */
    sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime);
    return utime + stime;
}

static long peak_kb(pid_t pid) {
    char path[64], line[256];
    long kb = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld", &kb) == 1) break;
    fclose(f);
    return kb;
}

int main(int argc, char** argv) {
    if (argc < 4) { fprintf(stderr, "usage: probe settle_ms idle_s program [args]\n"); return 2; }
    const double settle = atof(argv[1]);
    const int idle = atoi(argv[2]);
    Display* d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "no display\n"); return 1; }
    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[3], argv + 3);
        _exit(127);
    }
    static double when[MAX_FRAMES];
    static unsigned* frames[MAX_FRAMES];
    int n = 0, w = 0, h = 0;
    Window win = 0;
    while (now_ms() - start < settle && n < MAX_FRAMES) {
        if (!win) {
            win = find_window(d);
            if (win) {
                XWindowAttributes a;
                XGetWindowAttributes(d, win, &a);
                w = a.width;
                h = a.height;
            }
        }
        if (win) {
            XImage* img = XGetImage(d, win, 0, 0, w, h, AllPlanes, ZPixmap);
            if (img) {
                unsigned* sample = malloc(sizeof(unsigned) * (w / STEP + 1) * (h / STEP + 1));
                int k = 0;
                for (int y = 0; y < h; y += STEP)
                    for (int x = 0; x < w; x += STEP) sample[k++] = XGetPixel(img, x, y);
                XDestroyImage(img);
                when[n] = now_ms() - start;
                frames[n++] = sample;
            }
        }
        usleep(2000);
    }
    int first = -1;
    if (n > 0) {
        const int total = ((w + STEP - 1) / STEP) * ((h + STEP - 1) / STEP);
        for (int i = 0; i < n && first < 0; ++i) {
            int same = 0;
            for (int k = 0; k < total; ++k) same += frames[i][k] == frames[n - 1][k];
            if (same >= total * 0.995) first = i;
        }
    }
    const long before = process_ticks(pid);
    sleep(idle);
    const long after = process_ticks(pid);
    const long hz = sysconf(_SC_CLK_TCK);
    printf("%.1f %ld %.2f %dx%d\n", first >= 0 ? when[first] : -1.0, peak_kb(pid),
           100.0 * (after - before) / hz / idle, w, h);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    return 0;
}
C
cc -O2 -o "$work/probe" "$work/probe.c" -lX11

source tools/private_xvfb.sh
start_private_xvfb "$work"
# A desktop session as both programs expect it: a session bus of their own (without one, both
# toolkits try to launch a bus through X11 at start-up) and a runtime folder.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {  # name program: prints "name paint_ms peak_kb idle_cpu_percent"
    local name=$1 program=$2 i
    : >"$work/$name"
    for ((i = 0; i < runs; ++i)); do
        # Helpers that the session bus starts (the accessibility registry) talk on the same
        # output; only the probe's line of figures counts.
        dbus-run-session -- "$work/probe" 3000 "$idle_seconds" "$program" |
            grep -E '^-?[0-9.]+ -?[0-9]+ [0-9.]+ [0-9]+x[0-9]+$' >>"$work/$name" || true
    done
    printf '%s %s %s %s\n' "$name" \
        "$(cut -d' ' -f1 "$work/$name" | median)" \
        "$(cut -d' ' -f2 "$work/$name" | median)" \
        "$(cut -d' ' -f3 "$work/$name" | median)"
}

# Both programs run once first, so that neither pays for a cold file cache.
dbus-run-session -- "$work/probe" 1500 0 "$zellbild" >/dev/null
dbus-run-session -- "$work/probe" 1500 0 "$pattern" >/dev/null

read -r _ z_ms z_kb z_cpu < <(measure zellbild "$zellbild")
read -r _ p_ms p_kb p_cpu < <(measure sgt-pattern "$pattern")

echo "median of $runs runs; idle processor use over ${idle_seconds} s after start-up"
printf '%-12s %10s %12s %10s\n' program "paint ms" "peak kB" "idle %cpu"
printf '%-12s %10s %12s %10s\n' zellbild "$z_ms" "$z_kb" "$z_cpu"
printf '%-12s %10s %12s %10s\n' sgt-pattern "$p_ms" "$p_kb" "$p_cpu"
awk -v zm="$z_ms" -v pm="$p_ms" -v zk="$z_kb" -v pk="$p_kb" 'BEGIN {
    printf "ratio zellbild / sgt-pattern: start-up %.2f, peak memory %.2f\n", zm / pm, zk / pk }'
