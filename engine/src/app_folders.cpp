/*
 * Builds the program's name and, from it, the paths of its data and cache folders and the names of
 * its environment variables. The name is one shared string, set by setName() or taken from the
 * program file on first use. Paths are put together afresh on each call, so setName() belongs
 * before the first of them; no folder is created here, and an empty result means no base folder
 * was found.
 */
#include "engine/app_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

namespace engine::app {

namespace {

std::string &given() {
    static std::string n;
    return n;
}

// The program file's own name, for a program that has not named itself.
std::string programName() {
    const char *n = program_invocation_short_name;
    return n && *n ? std::string(n) : std::string("engine");
}

// A relative path would change meaning with the working directory, so it is treated like an unset
// one.
bool absolute(const char *p) { return p && p[0] == '/'; }

// $HOME, else the account's home from the password database.
std::string home() {
    const char *h = std::getenv("HOME");
    if (absolute(h)) return h;
    struct passwd pw {};
    struct passwd *found = nullptr;
    char buf[4096];
    // getpwuid_r also returns 0 when the user has no entry, hence the test of found. The folder
    // name lies in buf and is copied into the result before buf goes.
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && absolute(found->pw_dir))
        return found->pw_dir;
    return {};
}

// $VAR/<name>, else <home>/<fallback>/<name>.
std::string xdgDir(const char *var, const char *fallback) {
    const char *xdg = std::getenv(var);
    if (absolute(xdg)) return std::string(xdg) + "/" + name();
    const std::string h = home();
    if (h.empty()) return {};
    return h + "/" + fallback + "/" + name();
}

}  // namespace

void setName(const std::string &n) { given() = n; }

const std::string &name() {
    if (given().empty()) given() = programName();
    return given();
}

// With the name "my-game", envVar("DATA") gives "MY_GAME_DATA".
std::string envVar(const std::string &what) {
    std::string v;
    for (char c : name())
        v += std::isalnum(static_cast<unsigned char>(c))
                 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                 : '_';
    return v + "_" + what;
}

std::string dataDir() { return xdgDir("XDG_DATA_HOME", ".local/share"); }

std::string cacheDir() {
#ifdef __ANDROID__
    // The cache folder is the "cache" beside the app's "files" folder.
    const char *p = SDL_AndroidGetInternalStoragePath();
    if (!p || !*p) return {};
    std::string base(p);
    const std::string files = "/files";
    // "/data/x/files" becomes "/data/x", and the result is "/data/x/cache/" plus the name; a path
    // without that ending is used whole.
    if (base.size() > files.size() &&
        base.compare(base.size() - files.size(), files.size(), files) == 0)
        base.resize(base.size() - files.size());
    return base + "/cache/" + name();
#else
    return xdgDir("XDG_CACHE_HOME", ".cache");
#endif
}

}  // namespace engine::app
