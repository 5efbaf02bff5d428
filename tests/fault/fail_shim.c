/* A failing-call shim for the tests: preloaded into a program started by a
 * test (LD_PRELOAD), it makes chosen calls of write, fsync, close, open or
 * rename fail, as a full disk, a dying disk or a read-only folder would.
 *
 *   SKORVIN_FAIL="CALL:MATCH:NTH:ERRNO[;CALL:MATCH:NTH:ERRNO...]"
 *
 * CALL is write, fsync, close, open or rename. MATCH, when not empty, limits
 * the rule to paths that contain it (for write, fsync and close: the path of
 * the file descriptor). NTH counts the calls the rule applies to from 1: "3"
 * fails the third call only, "3+" the third and every later one. ERRNO is a
 * name (ENOSPC, EIO, EACCES, EROFS, EXDEV, EPERM) or a number, or KILL: the
 * process is killed (SIGKILL) at that call, before it is made, as a power
 * cut or the out-of-memory killer would end it. The standard
 * streams (descriptors 0 to 2) never fail.
 *
 *   SKORVIN_CALL_LOG=FILE
 *
 * appends a line "CALL PATH" to FILE for every fsync and rename (for fsync
 * the path of the descriptor, for rename the new name), so that a test can
 * see what was flushed and in which order. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

struct rule {
    char call[16];
    char match[256];
    long nth;
    int onwards;
    int err;
    long count;
};

static struct rule rules[8];
static int ruleCount = -1;

#define KILL_AT_CALL (-1)

static int errnoNamed(const char* s) {
    if (strcmp(s, "KILL") == 0) return KILL_AT_CALL;
    static const struct { const char* name; int value; } names[] = {
        {"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EACCES", EACCES}, {"EROFS", EROFS},
        {"EXDEV", EXDEV}, {"EPERM", EPERM}, {"EDQUOT", EDQUOT}};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (strcmp(s, names[i].name) == 0) return names[i].value;
    return atoi(s) > 0 ? atoi(s) : EIO;
}

static void loadRules(void) {
    if (ruleCount >= 0) return;
    ruleCount = 0;
    const char* given = getenv("SKORVIN_FAIL");
    if (!given) return;
    char copy[2048];
    snprintf(copy, sizeof copy, "%s", given);
    char* save = NULL;
    for (char* r = strtok_r(copy, ";", &save); r && ruleCount < 8; r = strtok_r(NULL, ";", &save)) {
        struct rule* x = &rules[ruleCount];
        memset(x, 0, sizeof *x);
        char* fields[4] = {0};
        char* p = r;
        for (int i = 0; i < 4; ++i) {
            fields[i] = p;
            char* colon = p ? strchr(p, ':') : NULL;
            if (colon) *colon = '\0';
            p = colon ? colon + 1 : NULL;
        }
        if (!fields[0] || !fields[2] || !fields[3]) continue;
        snprintf(x->call, sizeof x->call, "%s", fields[0]);
        snprintf(x->match, sizeof x->match, "%s", fields[1] ? fields[1] : "");
        x->nth = atol(fields[2]);
        x->onwards = strchr(fields[2], '+') != NULL;
        x->err = errnoNamed(fields[3]);
        ++ruleCount;
    }
}

/* True (errno set) when this call must fail. */
static int mustFail(const char* call, const char* path, int fd) {
    loadRules();
    if (fd >= 0 && fd <= 2) return 0;
    char fdPath[4096];
    for (int i = 0; i < ruleCount; ++i) {
        struct rule* x = &rules[i];
        if (strcmp(x->call, call) != 0) continue;
        if (x->match[0]) {
            const char* p = path;
            if (!p && fd >= 0) {
                char link[64];
                snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
                ssize_t n = readlink(link, fdPath, sizeof fdPath - 1);
                if (n < 0) continue;
                fdPath[n] = '\0';
                p = fdPath;
            }
            if (!p || !strstr(p, x->match)) continue;
        }
        ++x->count;
        if (x->count == x->nth || (x->onwards && x->count > x->nth)) {
            if (x->err == KILL_AT_CALL) kill(getpid(), SIGKILL);
            errno = x->err;
            return 1;
        }
    }
    return 0;
}

typedef ssize_t (*writeType)(int, const void*, size_t);
typedef int (*fdType)(int);
typedef int (*renameType)(const char*, const char*);
#define REAL(name, type) static type real = NULL; if (!real) real = (type)dlsym(RTLD_NEXT, name)

static void logCall(const char* call, const char* path, int fd) {
    const char* log = getenv("SKORVIN_CALL_LOG");
    if (!log || !*log) return;
    char fdPath[4096] = "";
    if (!path && fd >= 0) {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        ssize_t n = readlink(link, fdPath, sizeof fdPath - 1);
        fdPath[n > 0 ? n : 0] = '\0';
        path = fdPath;
    }
    typedef int (*openType)(const char*, int, ...);
    openType realOpen = (openType)dlsym(RTLD_NEXT, "open");
    writeType realWrite = (writeType)dlsym(RTLD_NEXT, "write");
    fdType realClose = (fdType)dlsym(RTLD_NEXT, "close");
    int out = realOpen(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (out < 0) return;
    char line[4200];
    int n = snprintf(line, sizeof line, "%s %s\n", call, path ? path : "");
    if (n > 0) realWrite(out, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
    realClose(out);
}

ssize_t write(int fd, const void* buf, size_t n) {
    REAL("write", writeType);
    if (mustFail("write", NULL, fd)) return -1;
    return real(fd, buf, n);
}

int fsync(int fd) {
    REAL("fsync", fdType);
    logCall("fsync", NULL, fd);
    if (mustFail("fsync", NULL, fd)) return -1;
    return real(fd);
}

int close(int fd) {
    REAL("close", fdType);
    if (mustFail("close", NULL, fd)) {
        /* The descriptor is gone all the same, as after a real failed close. */
        int saved = errno;
        real(fd);
        errno = saved;
        return -1;
    }
    return real(fd);
}

static int openWith(const char* name, const char* path, int flags, mode_t mode) {
    typedef int (*openType)(const char*, int, ...);
    openType real = (openType)dlsym(RTLD_NEXT, name);
    if (mustFail("open", path, -1)) return -1;
    return real(path, flags, mode);
}

// The mode argument of open, there only when the flags create a file.
static mode_t modeArgument(int flags, va_list ap) {
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(ap, int) : 0;
}

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArgument(flags, ap);
    va_end(ap);
    return openWith("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArgument(flags, ap);
    va_end(ap);
    return openWith("open64", path, flags, mode);
}

int rename(const char* from, const char* to) {
    REAL("rename", renameType);
    logCall("rename", to, -1);
    if (mustFail("rename", to, -1)) return -1;
    return real(from, to);
}
