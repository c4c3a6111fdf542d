// A cold start fills the image cache; a warm one draws its first menu frame
// from it without opening the image library, and a run without sound never
// opens the mixer. The dynamic loader's own report (LD_DEBUG=files) lists
// every shared object a run opens, those opened later by name included.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string log;  // standard error: the game's log and the loader's report
};

// One headless start drawn to its first frame, with `cache` as the cache home.
Outcome start(const fs::path &dir, const fs::path &cache) {
    const fs::path script = dir / "first-frame.txt";
    std::ofstream(script) << "frames 1\n";
    const fs::path err = dir / "stderr.txt";
    const std::string cmd = "XDG_CACHE_HOME='" + cache.string() + "' LD_DEBUG=files '" WW_GAME
                            "' --headless --draw --script '" + script.string() + "' --store '" +
                            (dir / "store.db").string() + "' >/dev/null 2>'" + err.string() + "'";
    Outcome r;
    r.status = std::system(cmd.c_str());
    std::ifstream in(err);
    r.log.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

bool opened(const std::string &log, const std::string &lib) {
    return log.find("file=" + lib) != std::string::npos;
}

TEST(Startup, WarmStartOpensNeitherTheImageLibraryNorTheMixer) {
    const fs::path dir = fs::temp_directory_path() / ("ww_startup_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path cache = dir / "cache";

    Outcome cold = start(dir, cache);
    ASSERT_EQ(cold.status, 0) << cold.log.substr(0, 2000);
    // The loader's report is there at all (glibc's LD_DEBUG).
    ASSERT_TRUE(opened(cold.log, "libSDL2")) << cold.log.substr(0, 2000);
    EXPECT_TRUE(opened(cold.log, "libSDL2_image")) << "a cold start rasterises";
    size_t entries = 0;
    for (const auto &e : fs::directory_iterator(cache / "wordwheel/images"))
        entries += e.path().extension() == ".px";
    EXPECT_GT(entries, 10u);

    Outcome warm = start(dir, cache);
    ASSERT_EQ(warm.status, 0) << warm.log.substr(0, 2000);
    EXPECT_FALSE(opened(warm.log, "libSDL2_image"));
    EXPECT_FALSE(opened(cold.log, "libSDL2_mixer"));
    EXPECT_FALSE(opened(warm.log, "libSDL2_mixer"));
    fs::remove_all(dir);
}

}  // namespace
