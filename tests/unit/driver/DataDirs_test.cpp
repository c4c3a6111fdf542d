// Where a copy of the game looks for its resources when no option says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "driver/DataDirs.h"
#include "headless_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(DataDirs, AnInstalledCopyReadsOnlyTheDataBesideItElseTheBuildTrees) {
    const fs::path root = wwtest::makeScratchDir("ww_datadirs");
    const fs::path games = root / "usr" / "games";
    const fs::path data = root / "usr" / "share" / "games" / "wordwheel";
    fs::create_directories(games);
    // No data folder beside it (a program in its build tree): the trees it was built in.
    EXPECT_EQ(driver::defaultDataDirsFor(games.string()), WW_DATA_DIRS);
    EXPECT_EQ(driver::defaultDataDirsFor(""), WW_DATA_DIRS);
    // A data folder without resources in it is not one either.
    fs::create_directories(data);
    EXPECT_EQ(driver::defaultDataDirsFor(games.string() + "/"), WW_DATA_DIRS);
    fs::create_directories(data / "res");
    EXPECT_EQ(driver::defaultDataDirsFor(games.string() + "/"), data.string());
    wwtest::removeScratchDir(root);
}

}  // namespace
