// The start-up probe of bench/startup.sh: starts a program, samples its window until it settles,
// and prints the time to the first settled picture, the peak memory and the idle processor use.
//
// usage: startup_probe SETTLE_MS IDLE_SECONDS PROGRAM [ARGS...]
// prints: PAINT_MS PEAK_KB IDLE_CPU_PERCENT WIDTHxHEIGHT
//
// The probe starts the program itself (so the clock starts at the exec), samples the program's
// top-level window every 2 ms, and afterwards finds the first sample that already shows what the
// settled window shows (99.5 % of the sampled pixels: a running clock label may differ).
//
// A sample must cost the probe little, or the probe measures itself, and the more so the larger
// the window: with a fresh XGetImage per sample, each of the first two samples of a 1008 x 728
// window took 30 to 50 ms while the program started (2.9 MB sent through the socket into memory
// written for the first time), against 5 ms later on. The window is therefore read through shared
// memory (MIT-SHM) into one segment the size of the screen, written once before the program
// starts and read once by the X server too; only the samples that differ from the one before are
// kept (the first sample showing the settled picture is always one of those). Without MIT-SHM
// the probe falls back to XGetImage.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#if defined(STARTUP_PROBE_XSHM)
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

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

// Reading a window's pixels: through a shared-memory segment prepared before the program starts,
// or with XGetImage where that is not to be had.
struct capture {
    Display* d;
#if defined(STARTUP_PROBE_XSHM)
    XShmSegmentInfo segment;
    size_t segment_bytes;
    int attached;
    XImage* shared; /* the window's size, its pixels in the segment */
#endif
};

static void capture_prepare(struct capture* c, Display* d) {
    memset(c, 0, sizeof *c);
    c->d = d;
#if defined(STARTUP_PROBE_XSHM)
    if (!XShmQueryExtension(d))
        return;
    const int screen = DefaultScreen(d);
    c->segment_bytes = (size_t)DisplayWidth(d, screen) * DisplayHeight(d, screen) * 4;
    c->segment.shmid = shmget(IPC_PRIVATE, c->segment_bytes, IPC_CREAT | 0600);
    if (c->segment.shmid < 0)
        return;
    c->segment.shmaddr = shmat(c->segment.shmid, NULL, 0);
    if (c->segment.shmaddr == (char*)-1) {
        shmctl(c->segment.shmid, IPC_RMID, NULL);
        return;
    }
    memset(c->segment.shmaddr, 0, c->segment_bytes); /* every page in place before the clock */
    c->segment.readOnly = False;
    c->attached = XShmAttach(d, &c->segment);
    XSync(d, False);
    shmctl(c->segment.shmid, IPC_RMID, NULL); /* gone once both sides have detached */
    // The X server writes the segment through a mapping of its own, whose pages it would fault in
    // on the first sample, busy for some 10 ms just when the program waits for its window to be
    // exposed: one read of the whole screen gets them in place before the clock starts.
    if (c->attached) {
        XImage* screen_image = XShmCreateImage(
            d, DefaultVisual(d, screen), (unsigned)DefaultDepth(d, screen), ZPixmap, NULL,
            &c->segment, (unsigned)DisplayWidth(d, screen), (unsigned)DisplayHeight(d, screen));
        if (screen_image) {
            screen_image->data = c->segment.shmaddr;
            if ((size_t)screen_image->bytes_per_line * DisplayHeight(d, screen) <= c->segment_bytes)
                XShmGetImage(d, DefaultRootWindow(d), screen_image, 0, 0, AllPlanes);
            screen_image->data = NULL; /* the segment's, not the image's */
            XDestroyImage(screen_image);
        }
    }
#endif
}

// The window's pixels, or NULL; the image stays the capture's (release it with capture_done).
static XImage* capture_window(struct capture* c, Window win, const XWindowAttributes* a) {
#if defined(STARTUP_PROBE_XSHM)
    if (c->attached && a->depth == DefaultDepth(c->d, DefaultScreen(c->d))) {
        if (!c->shared)
            c->shared = XShmCreateImage(c->d, a->visual, (unsigned)a->depth, ZPixmap, NULL,
                                        &c->segment, (unsigned)a->width, (unsigned)a->height);
        if (c->shared && (size_t)c->shared->bytes_per_line * a->height <= c->segment_bytes) {
            c->shared->data = c->segment.shmaddr;
            if (XShmGetImage(c->d, win, c->shared, 0, 0, AllPlanes))
                return c->shared;
        }
    }
#endif
    return XGetImage(c->d, win, 0, 0, (unsigned)a->width, (unsigned)a->height, AllPlanes, ZPixmap);
}

static void capture_done(struct capture* c, XImage* img) {
#if defined(STARTUP_PROBE_XSHM)
    if (img == c->shared)
        return;
#else
    (void)c; /* without MIT-SHM every image is the capture's own copy */
#endif
    XDestroyImage(img);
}

static void capture_release(struct capture* c) {
#if defined(STARTUP_PROBE_XSHM)
    if (c->shared) {
        c->shared->data = NULL; /* the segment's, not the image's */
        XDestroyImage(c->shared);
    }
    if (c->attached)
        XShmDetach(c->d, &c->segment);
    if (c->segment.shmaddr && c->segment.shmaddr != (char*)-1)
        shmdt(c->segment.shmaddr);
#else
    (void)c;
#endif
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
    struct capture capture;
    capture_prepare(&capture, d);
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
    // Only samples that differ from the one before are kept, with the time they were read.
    static double when[MAX_FRAMES];
    static unsigned* frames[MAX_FRAMES];
    unsigned* sample = NULL;
    int n = 0, w = 0, h = 0, total = 0;
    Window win = 0;
    XWindowAttributes attributes;
    while (now_ms() - start < settle && n < MAX_FRAMES) {
        if (!win) {
            win = find_window(d);
            if (win) {
                XGetWindowAttributes(d, win, &attributes);
                w = attributes.width;
                h = attributes.height;
                total = ((w + STEP - 1) / STEP) * ((h + STEP - 1) / STEP);
                sample = malloc(sizeof(unsigned) * (size_t)total);
                if (!sample)
                    break;
            }
        }
        if (win) {
            XImage* img = capture_window(&capture, win, &attributes);
            if (img) {
                int k = 0;
                for (int y = 0; y < h; y += STEP)
                    for (int x = 0; x < w; x += STEP)
                        sample[k++] = XGetPixel(img, x, y);
                capture_done(&capture, img);
                const double read = now_ms() - start;
                if (n == 0 || memcmp(sample, frames[n - 1], sizeof(unsigned) * total) != 0) {
                    frames[n] = malloc(sizeof(unsigned) * (size_t)total);
                    if (!frames[n])
                        break;
                    memcpy(frames[n], sample, sizeof(unsigned) * total);
                    when[n++] = read;
                }
            }
        }
        usleep(2000);
    }
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i) {
        int same = 0;
        for (int k = 0; k < total; ++k)
            same += frames[i][k] == frames[n - 1][k];
        if (same >= total * 0.995)
            first = i;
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
    free(sample);
    capture_release(&capture);
    XCloseDisplay(d);
    return 0;
}
