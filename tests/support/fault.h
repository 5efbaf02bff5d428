#pragma once
// Running a program of the tests in a child process, optionally with the
// failing-call shim (tests/fault/fail_shim.c) preloaded.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace skorvin::testing {

struct ChildResult {
    int exitStatus = -1;  // -1 when the child did not exit normally
    std::string err;      // what it wrote on stderr
};

// Runs argv[0] with the arguments in `dir` (when not empty). `failRules` (the
// shim's SKORVIN_FAIL, see fail_shim.c) preloads the shim at `shimPath`.
inline ChildResult runChild(const std::vector<std::string>& argv, const std::string& dir = "",
                            const std::string& failRules = "", const std::string& shimPath = "") {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("LD_PRELOAD=", 0) == 0 || s.rfind("SKORVIN_FAIL=", 0) == 0 || s.rfind("ASAN_OPTIONS=", 0) == 0)
            continue;
        env.push_back(s);
    }
    std::string asan = "ASAN_OPTIONS=";
    if (const char* old = std::getenv("ASAN_OPTIONS")) asan += std::string(old) + ":";
    if (!failRules.empty()) {
        env.push_back("LD_PRELOAD=" + shimPath);
        env.push_back("SKORVIN_FAIL=" + failRules);
        asan += "verify_asan_link_order=0";  // the shim comes before the sanitizer runtime
    }
    env.push_back(asan);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 2);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) ::dup2(devNull, 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) result.err.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
}

}  // namespace skorvin::testing

namespace skorvin::testing {

// Runs `check` in a forked child that a watchdog ends after `seconds`, for
// code that must not block (a named pipe opened for reading waits for a
// writer for ever): true when the child returned true in time. What the
// check finds it must return; the child's gtest expectations do not count.
template <typename Check>
bool endsInChild(Check check, unsigned seconds = 20) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace skorvin::testing
