// Resource lookup. A resource name is relative ("MainScene/bg.png"); it is
// looked up under every search path ("src/", "res/", in the order added)
// of every search root (base directory), roots in the order given, and
// last directly under each root.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils &getInstance();

    // Base directories from a ':'-separated list (empty entries are skipped).
    void setSearchRoots(const std::string &colonList);
    void addSearchRoot(const std::string &dir);
    const std::vector<std::string> &getSearchRoots() const { return roots_; }

    // Relative folders tried under every root, in the order added.
    void addSearchPath(const std::string &path);
    void setSearchPaths(const std::vector<std::string> &paths);
    const std::vector<std::string> &getSearchPaths() const { return paths_; }

    // Forgets every root and search path.
    void reset();

    // The existing regular file a resource name stands for, or "" when
    // there is none or the name is not an acceptable resource name.
    std::string fullPathFor(const std::string &name) const;
    bool isFileExist(const std::string &name) const { return !fullPathFor(name).empty(); }

    // The whole file, or nothing when it is missing or unreadable (logged once).
    std::optional<std::vector<uint8_t>> readFile(const std::string &name) const;
    std::optional<std::string> readText(const std::string &name) const;

    // A resource name is relative, non-empty, and has no ".." component.
    static bool isResourceName(const std::string &name);

    // The folder the running program's file is in (ending in '/'), or "" when
    // the system cannot tell: an installed program finds its data from there.
    static std::string executableDir();

private:
    FileUtils() = default;
    std::vector<std::string> roots_;
    std::vector<std::string> paths_;
};

}  // namespace engine
