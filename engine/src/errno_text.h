// The text of an error number, safe on any thread (strerror is not: the
// image cache writes from its worker threads).
#pragma once

#include <cstring>
#include <string>

namespace engine {

inline std::string errnoText(int e) {
    char buf[256];
    // GNU strerror_r: the text, in buf or a static string of its own.
    return ::strerror_r(e, buf, sizeof buf);
}

}  // namespace engine
