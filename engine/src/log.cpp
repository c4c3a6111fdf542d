// Diagnostics to standard error with a level and the seconds since start.
#include "engine/log.h"

#include <strings.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/app_folders.h"
#include "engine/platform.h"

namespace engine {
namespace {

// Unset, empty and unknown values all give Info, and case does not matter.
LogLevel levelFromEnv() {
    const std::string var = app::envVar("LOG");
    const char *v = std::getenv(var.c_str());
    if (!v || !*v) return LogLevel::Info;
    if (strcasecmp(v, "debug") == 0) return LogLevel::Debug;
    if (strcasecmp(v, "info") == 0) return LogLevel::Info;
    if (strcasecmp(v, "warn") == 0 || strcasecmp(v, "warning") == 0) return LogLevel::Warn;
    if (strcasecmp(v, "error") == 0) return LogLevel::Error;
    // Printed directly, because log() would ask minLevel() for the level while its static is still
    // being set by this very call.
    std::fprintf(stderr, "[   0.000] WARN  %s=%s is not debug|info|warn|error\n", var.c_str(), v);
    return LogLevel::Info;
}

// The environment is read once, on first use. Returning a reference lets setLogLevel change the
// same variable.
LogLevel &minLevel() {
    static LogLevel level = levelFromEnv();
    return level;
}

// A static inside a function, so a line logged while other globals are still being set up finds it
// ready.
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
    // Reached only by a value outside the enum.
    return "?    ";
}

}  // namespace

void setLogLevel(LogLevel level) { minLevel() = level; }

void log(LogLevel level, const std::string &msg) {
    // Compares numeric values, so the enum has to run from least to most severe.
    if (static_cast<int>(level) < static_cast<int>(minLevel())) return;
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime()).count();
    std::fprintf(stderr, "[%8.3f] %s %s\n", t, levelName(level), msg.c_str());
    std::fflush(stderr);
}

// The key decides, not the text. It is remembered even if the level hides the warning, which then
// will not show up later.
void logOnce(const std::string &key, const std::string &msg) {
    static std::set<std::string> seen;
    if (!seen.insert(key).second) return;
    log(LogLevel::Warn, msg);
}

std::string callTrace() { return platform::callTrace(); }

}  // namespace engine
