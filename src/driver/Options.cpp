/*
 * Turns the command line into an Options value and decides whether the program may start.
 * parseOptions walks the arguments once and collects errors instead of stopping, and
 * optionsExitStatus then takes both results and prints the help, the version or the first error.
 * The smaller parsers accept a text only if all of it fits the expected form.
 */
#include "driver/Options.h"

#include <charconv>
#include <cstdio>

#include "engine/clock.h"

namespace driver {

namespace {

bool parseInt(const std::string &s, long long &out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: the parser stops quietly at the first foreign character, so 12x would
    // otherwise pass as 12.
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::optional<double> parseLocalTime(const std::string &text) {
    // Exactly YYYY-MM-DDTHH:MM:SS: every field has its full number of digits.
    static constexpr char kShape[] = "dddd-dd-ddTdd:dd:dd";
    // The array's size counts the closing zero byte, so one is taken off to give the 19 characters
    // of the form.
    if (text.size() != sizeof kShape - 1) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    // Cannot throw on bad text, because the shape check above has shown that every position read
    // here is a digit.
    auto field = [&](size_t at, size_t n) { return std::stoi(text.substr(at, n)); };
    const int y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2),
              mi = field(14, 2), s = field(17, 2);
    // From 1971 on, so that a local time never lies before the epoch.
    if (y < 1971 || mo < 1 || mo > 12 || d < 1 || d > engine::Clock::daysInMonth(y, mo) ||
        h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return static_cast<double>(engine::Clock::epochOf(y, mo, d, h, mi, s));
}

// Splits at the first small x: 1280x720 gives 1280 and 720, while 1x2x3 fails because 2x3 is not a
// number. The outputs are written only on success.
bool parseFrame(const std::string &text, int &w, int &h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long a, b;
    if (!parseInt(text.substr(0, x), a) || !parseInt(text.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// When an option is repeated the later one wins. Errors do not end the loop, so the result may be
// partly filled and should be used only when the error list is empty.
Options parseOptions(const std::vector<std::string> &args, std::vector<std::string> &errors) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= args.size()) {
                errors.push_back("option " + a + " needs a value");
                return false;
            }
            // Moves the outer loop's index on, so the value is not read as an option itself.
            // Whatever comes next is taken, even if it starts with dashes: --script --strict names
            // a script called --strict.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--strict") {
            o.strict = true;
        } else if (a == "--draw") {
            o.draw = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--script") {
            if (value(v)) o.script = v;
        } else if (a == "--store") {
            if (value(v)) o.storePath = v;
        } else if (a == "--data") {
            if (value(v)) o.dataDir = v;
        } else if (a == "--clock") {
            if (value(v)) {
                o.clock = parseLocalTime(v);
                if (!o.clock)
                    errors.push_back("--clock wants YYYY-MM-DDTHH:MM:SS, got \"" + v + "\"");
            }
        } else if (a == "--frame") {
            if (value(v) && !parseFrame(v, o.frameW, o.frameH)) {
                errors.push_back("--frame wants WxH with sides 1 to 16384, got \"" + v + "\"");
                // Clears a size that an earlier, valid --frame may have set, since parseFrame
                // leaves it alone on failure.
                o.frameW = o.frameH = 0;
            }
        } else if (a == "--lang") {
            if (value(v)) {
                if (v == "en" || v == "zh")
                    o.lang = v;
                else
                    errors.push_back("--lang wants en or zh, got \"" + v + "\"");
            }
        } else if (a == "--host") {
            if (value(v)) {
                if (v == "none" || v == "fake")
                    o.host = v;
                else
                    errors.push_back("--host wants none or fake, got \"" + v + "\"");
            }
        } else if (a == "--seed") {
            long long n;
            if (value(v)) {
                // The number is looked at only after it has parsed, as it has no value before
                // that. The upper limit is the largest 32-bit unsigned number, so the cast below
                // keeps it whole.
                if (parseInt(v, n) && n >= 0 && n <= 0xffffffffLL)
                    o.seed = static_cast<unsigned>(n);
                else
                    errors.push_back("--seed wants a number from 0 to 4294967295, got \"" + v +
                                     "\"");
            }
        } else {
            errors.push_back("unknown option \"" + a + "\"");
        }
    }
    return o;
}

const char *versionText() {
#ifdef WW_VERSION
    return WW_VERSION;
#else
    return "unknown";
#endif
}

const char *usageText() {
    return "usage: wordwheel [--frame WxH] [--fullscreen] [--lang en|zh] [--store PATH] "
           "[--data DIR]\n"
           "       wordwheel --headless --script FILE|- [--store PATH] [--clock "
           "YYYY-MM-DDTHH:MM:SS]\n"
           "                 [--frame WxH] [--lang en|zh] [--host none|fake] [--seed N] "
           "[--strict] [--draw]\n"
           "       wordwheel --demo [--headless --script FILE|-]   (the engine demo scene)\n"
           "       wordwheel --help | --version\n"
           "In a window, F11 or Alt+Enter switches fullscreen on and off.\n";
}

std::optional<int> optionsExitStatus(const Options &opts, const std::vector<std::string> &errors,
                                     std::FILE *out, std::FILE *err) {
    // Help is tested first and beats both the version and any errors: --help with an unknown
    // option still prints the usage and gives 0.
    if (opts.help) {
        std::fputs(usageText(), out);
        return 0;
    }
    if (opts.version) {
        std::fprintf(out, "wordwheel %s\n", versionText());
        return 0;
    }
    if (errors.empty()) return std::nullopt;
    std::fprintf(err, "wordwheel: %s\n", errors.front().c_str());
    std::fputs(usageText(), err);
    return 2;
}

}  // namespace driver
