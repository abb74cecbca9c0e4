/* frame_probe: an LD_PRELOAD library that times a windowed game from the outside, the same
 * way for Skyward and for the flight games we compare it with (bench/compare.sh).
 *
 * It notes the time of every buffer swap (SDL 2's SDL_GL_SwapWindow, SDL 1.2's
 * SDL_GL_SwapBuffers, GLUT's and GLX's swap), and after PROBE_WARMUP seconds (default 3)
 * it measures PROBE_SECONDS seconds (default 5): CPU time of all the process's threads per
 * second of wall time and per frame, the frame time median and 95th percentile, the frames
 * shown. Then it prints one JSON line to PROBE_OUT (default stderr) with the time from
 * PROBE_T0 (`date +%s%N` when the harness started the process; otherwise the probe's own
 * load) to the first swap and the peak resident memory, and ends the process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#define kMaxSwaps 65536

static double g_T0;        /* wall clock */
static double g_FirstSwap;  /* wall clock */
static double g_SecondSwap; /* wall clock: a game that shows a plain first frame draws its scene next */
static double g_Swaps[kMaxSwaps];
static volatile int g_SwapCount;
static pthread_mutex_t g_Lock = PTHREAD_MUTEX_INITIALIZER;

static double Clock(clockid_t id)
{
    struct timespec ts;
    clock_gettime(id, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}
static double Now(void) { return Clock(CLOCK_MONOTONIC); }

static double CpuSeconds(void)
{
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (double)ru.ru_utime.tv_sec + (double)ru.ru_utime.tv_usec * 1e-6 + (double)ru.ru_stime.tv_sec +
           (double)ru.ru_stime.tv_usec * 1e-6;
}

static long PeakKb(void)
{
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0)
            kb = strtol(line + 6, NULL, 10);
    fclose(f);
    return kb;
}

static void NoteSwap(void)
{
    double t = Now();
    pthread_mutex_lock(&g_Lock);
    if (g_SwapCount == 0)
        g_FirstSwap = Clock(CLOCK_REALTIME);
    else if (g_SwapCount == 1)
        g_SecondSwap = Clock(CLOCK_REALTIME);
    if (g_SwapCount < kMaxSwaps)
        g_Swaps[g_SwapCount++] = t;
    pthread_mutex_unlock(&g_Lock);
}

static int Compare(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : (x > y ? 1 : 0);
}

static double EnvSeconds(const char* name, double fallback)
{
    const char* v = getenv(name);
    return v && *v ? atof(v) : fallback;
}

static void* Watch(void* arg)
{
    (void)arg;
    double warmup = EnvSeconds("PROBE_WARMUP", 3), span = EnvSeconds("PROBE_SECONDS", 5);
    struct timespec ts = {(time_t)warmup, (long)((warmup - (double)(time_t)warmup) * 1e9)};
    nanosleep(&ts, NULL);
    double w0 = Now(), c0 = CpuSeconds();
    int s0 = g_SwapCount;
    ts.tv_sec = (time_t)span;
    ts.tv_nsec = (long)((span - (double)(time_t)span) * 1e9);
    nanosleep(&ts, NULL);
    double w1 = Now(), c1 = CpuSeconds();
    pthread_mutex_lock(&g_Lock);
    int s1 = g_SwapCount;
    double first = s1 > 0 ? g_FirstSwap - g_T0 : -1, second = s1 > 1 ? g_SecondSwap - g_T0 : -1;
    int n = s1 - s0 - 1;
    double* dt = n > 0 ? malloc(sizeof(double) * (size_t)n) : NULL;
    for (int i = 0; i < n; ++i)
        dt[i] = (g_Swaps[s0 + i + 1] - g_Swaps[s0 + i]) * 1000.0;
    pthread_mutex_unlock(&g_Lock);
    double median = -1, p95 = -1;
    if (n > 0)
    {
        qsort(dt, (size_t)n, sizeof(double), Compare);
        median = dt[n / 2];
        p95 = dt[(int)((n - 1) * 0.95)];
    }
    int frames = s1 - s0;
    const char* out = getenv("PROBE_OUT");
    FILE* f = out && *out ? fopen(out, "a") : stderr;
    if (!f)
        f = stderr;
    fprintf(f,
            "{\"firstFrame\": %.4f, \"secondFrame\": %.4f, \"frames\": %d, \"fps\": %.2f, \"frameMedianMs\": %.3f, \"frameP95Ms\": %.3f, "
            "\"cpuPerWall\": %.3f, \"cpuPerFrameMs\": %.3f, \"peakMB\": %.1f}\n",
            first, second, frames, frames / (w1 - w0), median, p95, (c1 - c0) / (w1 - w0),
            frames > 0 ? (c1 - c0) * 1000.0 / frames : -1.0, (double)PeakKb() / 1024.0);
    fflush(f);
    free(dt);
    _exit(0);
    return NULL;
}

__attribute__((constructor)) static void Start(void)
{
    const char* t0 = getenv("PROBE_T0");
    g_T0 = t0 && *t0 ? (double)strtoll(t0, NULL, 10) * 1e-9 : Clock(CLOCK_REALTIME);
    pthread_t thread;
    pthread_create(&thread, NULL, Watch, NULL);
    pthread_detach(thread);
}

#define FORWARD_VOID(name, params, args)                                                                               \
    void name params                                                                                                   \
    {                                                                                                                  \
        static void(*real) params;                                                                                     \
        if (!real)                                                                                                     \
            real = (void(*) params)dlsym(RTLD_NEXT, #name);                                                            \
        NoteSwap();                                                                                                    \
        if (real)                                                                                                      \
            real args;                                                                                                 \
    }

FORWARD_VOID(SDL_GL_SwapWindow, (void* window), (window))
FORWARD_VOID(SDL_GL_SwapBuffers, (void), ())
FORWARD_VOID(glutSwapBuffers, (void), ())
FORWARD_VOID(glXSwapBuffers, (void* display, unsigned long drawable), (display, drawable))
