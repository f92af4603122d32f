// The start-up probe of bench/startup.sh: starts a program, samples its window until it settles,
// and prints the time to the first settled picture, the peak memory and the idle processor use.
//
// usage: startup_probe SETTLE_MS IDLE_SECONDS PROGRAM [ARGS...]
// prints: PAINT_MS PEAK_KB IDLE_CPU_PERCENT WIDTHxHEIGHT
//
// The probe starts the program itself (so the clock starts at the exec), samples the program's
// top-level window every 2 ms, and afterwards finds the first sample that already shows what the
// settled window shows (99.5 % of the sampled pixels: a running clock label may differ).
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
    if (!XQueryTree(d, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width > 50 &&
            a.height > 50)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

static long process_ticks(pid_t pid) {
    char path[64], line[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    if (!fgets(line, sizeof line, f)) {
        fclose(f);
        return -1;
    }
    fclose(f);
    // The command name may hold spaces and parentheses; the fields start after its last ")".
    const char* p = strrchr(line, ')');
    if (!p)
        return -1;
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
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld", &kb) == 1)
            break;
    fclose(f);
    return kb;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: startup_probe settle_ms idle_s program [args]\n");
        return 2;
    }
    const double settle = atof(argv[1]);
    const int idle = atoi(argv[2]);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    const double start = now_ms();
    pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 1;
    }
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
                if (!sample) {
                    XDestroyImage(img);
                    break;
                }
                int k = 0;
                for (int y = 0; y < h; y += STEP)
                    for (int x = 0; x < w; x += STEP)
                        sample[k++] = XGetPixel(img, x, y);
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
            for (int k = 0; k < total; ++k)
                same += frames[i][k] == frames[n - 1][k];
            if (same >= total * 0.995)
                first = i;
        }
    }
    const long before = process_ticks(pid);
    sleep(idle);
    const long after = process_ticks(pid);
    const long hz = sysconf(_SC_CLK_TCK);
    const double idle_cpu = idle > 0 ? 100.0 * (after - before) / hz / idle : 0.0;
    printf("%.1f %ld %.2f %dx%d\n", first >= 0 ? when[first] : -1.0, peak_kb(pid), idle_cpu, w, h);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    for (int i = 0; i < n; ++i)
        free(frames[i]);
    XCloseDisplay(d);
    return 0;
}
