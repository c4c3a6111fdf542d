// A decimal number read with strtod but held to what std::from_chars takes:
// no leading blank or '+', no hexadecimal, the whole text, in range. For a
// standard library whose from_chars has no floating-point form.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine::platform {

inline bool parseDoubleStrtod(std::string_view text, double &out) {
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\v\f\rxX") != text.npos)
        return false;
    const std::string s(text);
    char *end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

}  // namespace engine::platform
