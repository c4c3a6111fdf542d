// The text of an error number, safe on any thread (strerror is not: the
// image cache writes from its worker threads).
#pragma once

#include <cstring>
#include <string>

namespace engine {

// GNU strerror_r gives the text (in buf or a static string of its own); the
// POSIX one (the browser's C library) gives 0 and fills buf.
inline std::string strerrorText(const char *text, const char *) { return text; }
inline std::string strerrorText(int rc, const char *buf) {
    return rc == 0 ? std::string(buf) : "error " + std::to_string(rc);
}

inline std::string errnoText(int e) {
    char buf[256] = {};
    return strerrorText(::strerror_r(e, buf, sizeof buf), buf);
}

}  // namespace engine
