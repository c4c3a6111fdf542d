// Diagnostics go to standard error; never to standard output, which the
// headless driver keeps for its answers.
#pragma once

#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

void log(LogLevel level, const std::string &msg);
inline void logInfo(const std::string &m) { log(LogLevel::Info, m); }
inline void logWarn(const std::string &m) { log(LogLevel::Warn, m); }
inline void logError(const std::string &m) { log(LogLevel::Error, m); }
// Logs a message only the first time this key is seen in the process.
void logOnce(const std::string &key, const std::string &msg);
// The current call trace, one frame a line (for error reports).
std::string callTrace();
// Minimum level printed (Info unless $<NAME>_LOG, app::envVar, is debug|warn|error).
void setLogLevel(LogLevel level);

}  // namespace engine
