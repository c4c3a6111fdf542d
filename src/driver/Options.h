// Command-line options of the game executable (window and headless runs).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace driver {

struct Options {
    bool headless = false;
    std::string script;           // "-" for standard input; empty: none
    std::string storePath;        // empty: the user's data folder (window) or a fresh temp file
    std::optional<double> clock;  // local start time of the virtual clock, epoch seconds
    int frameW = 0, frameH = 0;   // device frame; 0: the default of the mode
    std::string lang;             // "en", "zh" or empty (the locale)
    std::string host = "none";    // "none" or "fake"
    std::optional<unsigned> seed;
    bool strict = false;
    bool draw = false;    // headless: draw every frame as a window does (for timing)
    bool fullscreen = false;
    std::string dataDir;  // a resource folder searched before the game's own
    bool demo = false;    // the engine's demo scene instead of the game
    bool help = false;
    bool version = false;
};

// Parses argv. Every unknown option, missing value or malformed value adds
// one line to `errors` (naming the option and what it wants); the caller
// refuses to run when there is any (see optionsExitStatus).
Options parseOptions(const std::vector<std::string> &args, std::vector<std::string> &errors);

// What the program does with parsed options before it runs: prints the
// usage for --help or the version for --version (status 0), or the first
// error and the usage (status 2).
// Returns the status to exit with, or no value when the program may run.
std::optional<int> optionsExitStatus(const Options &opts, const std::vector<std::string> &errors,
                                     std::FILE *out, std::FILE *err);

// "YYYY-MM-DDTHH:MM:SS" in local time -> epoch seconds.
std::optional<double> parseLocalTime(const std::string &text);
// "WxH" with both sides 1..16384.
bool parseFrame(const std::string &text, int &w, int &h);

const char *usageText();
// The game's version, as the build was told it.
const char *versionText();

}  // namespace driver
