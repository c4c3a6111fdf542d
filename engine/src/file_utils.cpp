/*
 * Finds resource files by relative name under a list of root directories and reads them whole into
 * memory. One shared instance holds two ordered lists, the roots and the relative search paths
 * tried under each root; a lookup joins them in order and the first regular file wins. Absolute
 * names and names with a .. component are refused before the disk is touched. With no root set, a
 * lookup finds nothing.
 */
#include "engine/file_utils.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// The error_code form does not throw: a place that is missing or cannot be examined counts as no
// file.
bool isRegularFile(const std::string &p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

FileUtils &FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// Replaces the whole list. Empty items are skipped, so "/a::/b" gives "/a/" and "/b/".
void FileUtils::setSearchRoots(const std::string &colonList) {
    roots_.clear();
    size_t start = 0;
    while (start <= colonList.size()) {
        size_t end = colonList.find(':', start);
        if (end == std::string::npos) end = colonList.size();
        if (end > start) addSearchRoot(colonList.substr(start, end - start));
        start = end + 1;
    }
}

void FileUtils::addSearchRoot(const std::string &dir) {
    if (dir.empty()) return;
    // The slash is added before comparing, so "/a" and "/a/" count as one root.
    std::string d = withSlash(dir);
    for (const auto &r : roots_)
        if (r == d) return;
    roots_.push_back(d);
}

void FileUtils::addSearchPath(const std::string &path) {
    // An empty path stays empty here and is rejected below; fullPathFor() tries the bare root
    // anyway.
    std::string p = withSlash(path);
    if (!isResourceName(p)) {
        logWarn("search path rejected (must be relative, without ..): " + path);
        return;
    }
    for (const auto &q : paths_)
        if (q == p) return;
    paths_.push_back(p);
}

void FileUtils::setSearchPaths(const std::vector<std::string> &paths) {
    paths_.clear();
    for (const auto &p : paths) addSearchPath(p);
}

void FileUtils::reset() {
    roots_.clear();
    paths_.clear();
}

std::string FileUtils::executableDir() {
    // SDL reads it from the system (/proc/self/exe here); no SDL start needed.
    char *base = SDL_GetBasePath();
    if (!base) return "";
    std::string dir = withSlash(base);
    SDL_free(base);
    return dir;
}

bool FileUtils::isResourceName(const std::string &name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.find('\0') != std::string::npos) return false;
    // Any ".." component, with either separator, would leave the roots.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Only a whole component counts: "a/../b" is refused, "a..b" is kept.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathFor(const std::string &name) const {
    if (!isResourceName(name)) {
        logOnce("badname:" + name, "resource name rejected (absolute or with ..): " + name);
        return {};
    }
    std::string p;  // one buffer for every place tried
    for (const auto &root : roots_) {
        // With roots /a/ and /b/ and search path x/, name n is tried as /a/x/n, /a/n, /b/x/n,
        // /b/n. An earlier root beats a better search path.
        for (const auto &sp : paths_) {
            p.assign(root).append(sp).append(name);
            if (isRegularFile(p)) return p;
        }
        p.assign(root).append(name);
        if (isRegularFile(p)) return p;
    }
    return {};
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string &name) const {
    std::string path = fullPathFor(name);
    if (path.empty()) {
        logOnce("missing:" + name, "resource not found: " + name);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        logOnce("unreadable:" + name, "resource unreadable: " + path);
        return std::nullopt;
    }
    // The file was opened at its end, so the position is its size.
    std::streamoff size = in.tellg();
    if (size < 0) size = 0;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0) in.read(reinterpret_cast<char *>(data.data()), size);
    // A short read fails as a whole rather than giving part of a file. An empty file passes and
    // yields an empty vector, not nullopt.
    if (!in || in.gcount() != size) {
        logOnce("unreadable:" + name, "resource unreadable: " + path);
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> FileUtils::readText(const std::string &name) const {
    auto data = readFile(name);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

}  // namespace engine
