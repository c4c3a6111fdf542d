/*
 * Picks the resource roots: the folder beside the program if it holds a res directory, else the
 * list compiled in, else an empty string.
 */
#include "driver/DataDirs.h"

#include <filesystem>
#include <system_error>

#include "engine/file_utils.h"

namespace driver {

std::string defaultDataDirsFor(const std::string &programDir) {
#ifdef WW_DATA_FROM_PROGRAM
    if (!programDir.empty()) {
        // An installed copy must never read the tree it was built from.
        const std::filesystem::path data = std::filesystem::path(programDir) / WW_DATA_FROM_PROGRAM;
        std::error_code ec;
        // With the error code, a missing or unreadable path gives false instead of throwing.
        if (std::filesystem::is_directory(data / "res", ec))
            return data.lexically_normal().string();
    }
#else
    (void)programDir;
#endif
#ifdef WW_DATA_DIRS
    return WW_DATA_DIRS;
#else
    return "";
#endif
}

std::string defaultDataDirs() { return defaultDataDirsFor(engine::FileUtils::executableDir()); }

}  // namespace driver
