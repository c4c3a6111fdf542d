// Rasterised images kept on disk: round trips, damaged and stale entries,
// the size bound, the folder's default, and the texture cache's use of it
// (warm loads from disk, misses rasterised on workers).
#include "engine/app_folders.h"
#include "engine/raster_cache.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "images_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::RasterCache;
using engine::RasterKey;
using engine::TextureCache;

std::vector<uint32_t> pattern(int w, int h, uint32_t seed) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u + seed) & 0xFFFFFF);
    return px;
}

std::string readAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeAll(const fs::path &p, const std::string &bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class RasterCacheTest : public imgtest::ImagesTest {
protected:
    void SetUp() override {
        ImagesTest::SetUp();
        cacheDir = dir / "cache";
        TextureCache::getInstance().setDiskCacheDir(cacheDir.string());
    }
    void TearDown() override {
        TextureCache::getInstance().removeAllTextures();
        TextureCache::getInstance().setDiskCacheDir("");
        ImagesTest::TearDown();
    }
    fs::path cacheDir;
};

TEST_F(RasterCacheTest, PixelsComeBackAsStoredWhateverTheRowPitch) {
    RasterCache cache(cacheDir.string());
    const std::string src = "<svg/>";
    RasterKey key = RasterCache::keyFor(src.data(), src.size(), 13, 7);
    // Stored from rows 16 pixels apart, read back into rows 20 apart.
    auto px = pattern(16, 7, 1);
    ASSERT_EQ(cache.store(key, px.data(), 16 * 4, true), "");
    auto e = cache.find(key);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->opaque);
    std::vector<uint32_t> out(20 * 7, 0);
    ASSERT_TRUE(cache.unpack(key, *e, out.data(), 20 * 4));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(out[y * 20 + x], px[y * 16 + x]) << x << "," << y;
    // Another size, other bytes: other keys.
    EXPECT_FALSE(cache.find(RasterCache::keyFor(src.data(), src.size(), 13, 8)));
    EXPECT_FALSE(cache.find(RasterCache::keyFor("<svg />", 7, 13, 7)));
    // No folder: nothing is kept.
    RasterCache off("");
    EXPECT_NE(off.store(key, px.data(), 16 * 4, true), "");
    EXPECT_FALSE(off.find(key));
}

TEST_F(RasterCacheTest, DamagedOrStaleEntriesAreIgnoredAndRemoved) {
    RasterCache cache(cacheDir.string());
    RasterKey key = RasterCache::keyFor("x", 1, 32, 32);
    auto px = pattern(32, 32, 7);
    struct Case {
        const char *what;
        std::function<std::string(std::string)> damage;
    } cases[] = {
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"empty", [](std::string) { return std::string(); }},
        {"not ours", [](std::string b) { return b.replace(0, 4, "PNG!"); }},
        {"another version", [](std::string b) { b[4] = 9; return b; }},
        {"another key", [](std::string b) { b[8] ^= 1; return b; }},
        {"pixels flipped", [](std::string b) { b[b.size() - 20] ^= 0x55; return b; }},
        {"grown", [](std::string b) { return b + "tail"; }},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(cache.store(key, px.data(), 32 * 4, true), "");
        const fs::path file = cache.pathFor(key);
        writeAll(file, c.damage(readAll(file)));
        std::vector<uint32_t> out(32 * 32);
        auto e = cache.find(key);
        const bool read = e && cache.unpack(key, *e, out.data(), 32 * 4);
        EXPECT_FALSE(read) << c.what;
        EXPECT_FALSE(fs::exists(file)) << c.what << ": a bad entry stays";
    }
}

TEST_F(RasterCacheTest, FolderIsBoundedDroppingWhatWasUsedLongestAgo) {
    // Five entries of ~the same size under a limit of about three of them.
    RasterCache probe(cacheDir.string());
    std::vector<RasterKey> keys;
    std::vector<uint32_t> noise(64 * 64);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint32_t>(i * 2246822519u);
    for (int i = 0; i < 5; ++i) {
        std::string src = "svg" + std::to_string(i);
        keys.push_back(RasterCache::keyFor(src.data(), src.size(), 64, 64));
        noise[0] = static_cast<uint32_t>(i);
        ASSERT_EQ(probe.store(keys.back(), noise.data(), 64 * 4, false), "");
    }
    const auto size = fs::file_size(probe.pathFor(keys[0]));
    const auto now = fs::file_time_type::clock::now();
    // Written in order 0..4, an hour apart; then 1 was read again (a hit).
    for (int i = 0; i < 5; ++i)
        fs::last_write_time(probe.pathFor(keys[i]), now - std::chrono::hours(10 - i));
    ASSERT_TRUE(probe.find(keys[1]));
    // A temporary file a killed run left behind, and one being written now.
    writeAll(cacheDir / "dead.px.tmp.1.0", "half");
    fs::last_write_time(cacheDir / "dead.px.tmp.1.0", now - std::chrono::hours(2));
    writeAll(cacheDir / "live.px.tmp.2.0", "half");

    RasterCache cache(cacheDir.string(), size * 3 + size / 2);
    cache.prune();
    EXPECT_FALSE(fs::exists(cache.pathFor(keys[0])));
    EXPECT_TRUE(fs::exists(cache.pathFor(keys[1])));
    EXPECT_FALSE(fs::exists(cache.pathFor(keys[2])));
    EXPECT_TRUE(fs::exists(cache.pathFor(keys[3])));
    EXPECT_TRUE(fs::exists(cache.pathFor(keys[4])));
    EXPECT_FALSE(fs::exists(cacheDir / "dead.px.tmp.1.0"));
    EXPECT_TRUE(fs::exists(cacheDir / "live.px.tmp.2.0"));
}

TEST(RasterCacheDir, FollowsTheBaseDirectoryRules) {
    engine::app::setName("wordwheel");
    // Without $HOME the account's own home is taken, as for the saves.
    const struct passwd *account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const std::string accountCache = std::string(account->pw_dir) + "/.cache/wordwheel/images";
    struct Case {
        const char *xdg, *home;
        std::string want;
    } cases[] = {
        {"/x/cache", "/home/p", "/x/cache/wordwheel/images"},
        {"relative/cache", "/home/p", "/home/p/.cache/wordwheel/images"},  // ignored
        {"", "/home/p", "/home/p/.cache/wordwheel/images"},
        {nullptr, nullptr, accountCache},
        {nullptr, "relative/home", accountCache},
    };
    const char *oldXdg = std::getenv("XDG_CACHE_HOME");
    const char *oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    for (const auto &c : cases) {
        if (c.xdg) setenv("XDG_CACHE_HOME", c.xdg, 1); else unsetenv("XDG_CACHE_HOME");
        if (c.home) setenv("HOME", c.home, 1); else unsetenv("HOME");
        EXPECT_EQ(RasterCache::defaultDir(), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
    if (oldXdg) setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_CACHE_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

const char *kGreenSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
    R"(<rect width="16" height="16" fill="#00ff00"/></svg>)";

// A warm start takes the pixels on disk, without rasterising: an entry
// planted for the file's key is what is drawn.
TEST_F(RasterCacheTest, WarmLoadDrawsThePixelsOnDisk) {
    rt::writeText(dir / "res/g.svg", kGreenSvg);
    auto &tc = TextureCache::getInstance();
    auto cold = engine::Sprite::create("g.png");
    cold->setAnchorPoint({0, 0});
    EXPECT_TRUE(rt::near(at(draw(cold), 8, 8), rt::kGreen));
    RasterCache cache(cacheDir.string());
    const std::string bytes = kGreenSvg;
    RasterKey key = RasterCache::keyFor(bytes.data(), bytes.size(), 16, 16);
    ASSERT_TRUE(fs::exists(cache.pathFor(key))) << "the cold load did not store its pixels";

    std::vector<uint32_t> blue(16 * 16, 0xFF0000FFu);  // ARGB
    ASSERT_EQ(cache.store(key, blue.data(), 16 * 4, true), "");
    cold.reset();
    tc.removeAllTextures();
    // Let go of while a worker may still be unpacking into it: it waits.
    tc.addImage("g.png");
    tc.removeTextureForKey("g.png");
    auto warm = engine::Sprite::create("g.png");
    warm->setAnchorPoint({0, 0});
    EXPECT_TRUE(rt::near(at(draw(warm), 8, 8), rt::kBlue));
}

// The rasteriser rounds the size it is asked for: at 4/3 pixels a unit it
// makes 30 pixels of a 22-unit side asked for at 29, and 26 of a 20-unit
// side asked for at 27. A cold load must draw what the entry it stores draws
// on the next start (too many pixels are cut to the size asked for; too few
// are kept as made), and both must be stored.
TEST_F(RasterCacheTest, ColdAndWarmLoadsDrawTheSamePixelsWhateverTheRasteriserRoundsTo) {
    struct Case {
        int w, h;            // units
        int askW, askH;      // the key's pixels
        int heldW, heldH;    // the texture's pixels
    } cases[] = {{22, 22, 29, 29, 29, 29}, {10, 20, 13, 27, 13, 26}};
    auto &tc = TextureCache::getInstance();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string w = std::to_string(c.w), h = std::to_string(c.h);
        const std::string svg =
            R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + w + R"(" height=")" + h +
            R"("><defs><linearGradient id="g"><stop offset="0" stop-color="#ff0000"/>)"
            R"(<stop offset="1" stop-color="#0000ff"/></linearGradient></defs>)"
            R"svg(<rect width="100%" height="100%" fill="url(#g)"/>)svg"
            R"(<circle cx="5" cy="5" r="4" fill="#00ff00" fill-opacity="0.5"/></svg>)";
        rt::writeText(dir / "res/ramp.svg", svg);
        fs::remove_all(cacheDir);
        tc.setPixelScale(4.0f / 3.0f);
        auto picture = [&] {
            auto s = engine::Sprite::create("ramp.png");
            s->setAnchorPoint({0, 0});
            s->setScale(2.5f);  // drawn larger than its pixels: any change in them shows
            auto img = draw(s);
            EXPECT_EQ(s->getTexture()->pixelWidth(), c.heldW);
            EXPECT_EQ(s->getTexture()->pixelHeight(), c.heldH);
            tc.removeAllTextures();
            return img;
        };
        const engine::Image cold = picture();
        RasterCache cache(cacheDir.string());
        EXPECT_TRUE(fs::exists(
            cache.pathFor(RasterCache::keyFor(svg.data(), svg.size(), c.askW, c.askH))));
        const engine::Image warm = picture();
        EXPECT_TRUE(cold.rgba == warm.rgba) << "a cold load drew other pixels than a warm one";
        // Made again at another scale (a window moved to another screen) and
        // back, it is held as a load holds it.
        auto s = engine::Sprite::create("ramp.png");
        tc.setPixelScale(2.0f);
        tc.rasteriseAgain();
        tc.setPixelScale(4.0f / 3.0f);
        tc.rasteriseAgain();
        EXPECT_EQ(s->getTexture()->pixelWidth(), c.heldW);
        EXPECT_EQ(s->getTexture()->pixelHeight(), c.heldH);
        s.reset();
        tc.removeAllTextures();
    }
}

// A damaged entry is rasterised again and written again.
TEST_F(RasterCacheTest, DamagedEntryIsRasterisedAndRewritten) {
    rt::writeText(dir / "res/g.svg", kGreenSvg);
    auto &tc = TextureCache::getInstance();
    tc.addImage("g.png");
    tc.finishPending();
    tc.removeAllTextures();
    RasterCache cache(cacheDir.string());
    const std::string bytes = kGreenSvg;
    RasterKey key = RasterCache::keyFor(bytes.data(), bytes.size(), 16, 16);
    std::string entry = readAll(cache.pathFor(key));
    ASSERT_FALSE(entry.empty());
    entry[entry.size() - 10] ^= 0x33;
    writeAll(cache.pathFor(key), entry);

    ::testing::internal::CaptureStderr();
    auto s = engine::Sprite::create("g.png");
    s->setAnchorPoint({0, 0});
    auto img = draw(s);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(rt::near(at(img, 8, 8), rt::kGreen)) << rt::str(at(img, 8, 8));
    auto e = cache.find(key);
    ASSERT_TRUE(e);
    std::vector<uint32_t> out(16 * 16);
    EXPECT_TRUE(cache.unpack(key, *e, out.data(), 16 * 4));
    EXPECT_EQ(out[0], 0xFF00FF00u);
}

// Many misses at once are rasterised on the workers; each texture gets its
// own pixels, a texture dropped before it was drawn is no trouble, and a
// cache folder that cannot be made only costs a log line.
TEST_F(RasterCacheTest, MissesRasteriseInParallelIntoTheirOwnTextures) {
    rt::writeText(dir / "cache", "a file where the folder would be");
    auto &tc = TextureCache::getInstance();
    const engine::Color4B colours[] = {rt::kRed, rt::kGreen, rt::kBlue, {255, 255, 0, 255}};
    const char *hex[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00"};
    ::testing::internal::CaptureStderr();
    auto root = engine::Node::create();
    for (int i = 0; i < 16; ++i) {
        rt::writeText(dir / ("res/s" + std::to_string(i) + ".svg"),
                      std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)") +
                          R"(<rect width="16" height="16" fill=")" + hex[i % 4] + R"("/></svg>)");
        auto s = engine::Sprite::create("s" + std::to_string(i) + ".png");
        s->setAnchorPoint({0, 0});
        s->setPosition(static_cast<float>((i % 4) * 16), static_cast<float>((i / 4) * 16));
        root->addChild(s);
    }
    tc.addImage("s0.png");
    {
        // Asked for and let go of before it was ever drawn.
        rt::writeText(dir / "res/gone.svg", kGreenSvg);
        auto gone = tc.addImage("gone.png");
        tc.removeTextureForKey("gone.png");
    }
    auto img = draw(root);
    std::string err = ::testing::internal::GetCapturedStderr();
    for (int i = 0; i < 16; ++i) {
        auto c = at(img, (i % 4) * 16 + 8, (i / 4) * 16 + 8);
        EXPECT_TRUE(rt::near(c, colours[i % 4])) << i << ": " << rt::str(c);
    }
    EXPECT_NE(err.find("image cache not written"), std::string::npos) << err;
}

}  // namespace
