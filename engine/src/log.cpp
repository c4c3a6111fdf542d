// Diagnostics to standard error with a level and the seconds since start.
#include "engine/log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <strings.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/app_folders.h"

namespace engine {
namespace {

LogLevel levelFromEnv() {
    const std::string var = app::envVar("LOG");
    const char *v = std::getenv(var.c_str());
    if (!v || !*v) return LogLevel::Info;
    if (strcasecmp(v, "debug") == 0) return LogLevel::Debug;
    if (strcasecmp(v, "info") == 0) return LogLevel::Info;
    if (strcasecmp(v, "warn") == 0 || strcasecmp(v, "warning") == 0) return LogLevel::Warn;
    if (strcasecmp(v, "error") == 0) return LogLevel::Error;
    std::fprintf(stderr, "[   0.000] WARN  %s=%s is not debug|info|warn|error\n", var.c_str(), v);
    return LogLevel::Info;
}

LogLevel &minLevel() {
    static LogLevel level = levelFromEnv();
    return level;
}

const std::chrono::steady_clock::time_point &startTime() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}
// Fix the start as the process starts, not at the first line logged.
[[maybe_unused]] const auto &startAnchor = startTime();

const char *levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO ";
        case LogLevel::Warn:
            return "WARN ";
        case LogLevel::Error:
            return "ERROR";
    }
    return "?    ";
}

// "module(mangled+0x1f) [0x...]" -> "module(demangled+0x1f) [0x...]".
std::string demangleFrame(const char *frame) {
    std::string s(frame);
    const auto open = s.find('(');
    if (open == std::string::npos) return s;
    auto end = s.find_first_of("+)", open + 1);
    if (end == std::string::npos || end == open + 1) return s;
    const std::string mangled = s.substr(open + 1, end - open - 1);
    int status = 0;
    char *name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status == 0 && name) {
        s.replace(open + 1, mangled.size(), name);
    }
    std::free(name);
    return s;
}

}  // namespace

void setLogLevel(LogLevel level) { minLevel() = level; }

void log(LogLevel level, const std::string &msg) {
    if (static_cast<int>(level) < static_cast<int>(minLevel())) return;
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime()).count();
    std::fprintf(stderr, "[%8.3f] %s %s\n", t, levelName(level), msg.c_str());
    std::fflush(stderr);
}

void logOnce(const std::string &key, const std::string &msg) {
    static std::set<std::string> seen;
    if (!seen.insert(key).second) return;
    log(LogLevel::Warn, msg);
}

std::string callTrace() {
    void *frames[64];
    const int n = backtrace(frames, 64);
    if (n <= 0) return "(no call trace)\n";
    char **symbols = backtrace_symbols(frames, n);
    std::string out;
    // Frame 0 is this function.
    for (int i = 1; i < n; ++i) {
        out += "  #" + std::to_string(i - 1) + " ";
        if (symbols) {
            out += demangleFrame(symbols[i]);
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%p", frames[i]);
            out += buf;
        }
        out += '\n';
    }
    std::free(symbols);
    return out;
}

}  // namespace engine
