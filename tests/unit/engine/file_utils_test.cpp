/*
 * Checks how resource names become files on disk: which names are allowed, in what order roots and
 * search paths are tried, and what a failed lookup returns. The name check is static and needs no
 * set-up. The lookup tests write small files into a scratch folder, register roots and search
 * paths on the shared FileUtils instance, and tell from the text read back which candidate was
 * chosen.
 */
#include "engine/file_utils.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

using engine::FileUtils;

TEST(ResourceName, AcceptsRelativeNamesOnly) {
    struct Case {
        const char *name;
        bool ok;
    };
    // Only a whole ".." component is refused, so "a..b/c" passes while "a/.." fails. Backslashes
    // count as separators too, hence "a\\..\\b" is refused.
    const Case cases[] = {
        {"a.png", true},
        {"MainScene/bg.png", true},
        {"fonts/..hidden.ttf", true},
        {"a..b/c", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../secret.png", false},
        {"res/../../etc/passwd", false},
        {"a/..", false},
        {"a\\..\\b", false},
        {"\\abs", false},
    };
    for (const Case &c : cases) EXPECT_EQ(FileUtils::isResourceName(c.name), c.ok) << c.name;
}

class FileUtilsTest : public ::testing::Test {
protected:
    // The instance outlives each test, so it is reset on both sides to keep roots and search paths
    // from leaking between tests.
    void SetUp() override {
        dir = rt::makeScratchDir();
        FileUtils::getInstance().reset();
    }
    void TearDown() override {
        FileUtils::getInstance().reset();
        // With an error code, remove_all reports a failed clean-up here instead of throwing out of
        // TearDown.
        std::error_code ec;
        rt::fs::remove_all(dir, ec);
    }
    rt::fs::path dir;
};

TEST_F(FileUtilsTest, SearchPathsInOrderUnderEachRootThenTheRootItself) {
    auto &fu = FileUtils::getInstance();
    // "src/" is searched before "res/", yet this copy must win: all search paths are tried under
    // one root before the next root.
    rt::writeText(dir / "build/res/both.txt", "build-res");
    rt::writeText(dir / "source/src/both.txt", "source-src");
    rt::writeText(dir / "source/res/only-res.txt", "source-res");
    rt::writeText(dir / "source/src/x.txt", "src");
    rt::writeText(dir / "source/res/x.txt", "res");
    rt::writeText(dir / "source/top.txt", "top");
    // Empty entries of the list are skipped.
    fu.setSearchRoots((dir / "build").string() + "::" + (dir / "source").string() + ":");
    ASSERT_EQ(fu.getSearchRoots().size(), 2u);
    fu.addSearchPath("src/");
    fu.addSearchPath("res");  // the slash is added
    EXPECT_EQ(fu.getSearchPaths(), (std::vector<std::string>{"src/", "res/"}));

    EXPECT_EQ(fu.readText("both.txt"), "build-res");  // first root wins
    EXPECT_EQ(fu.readText("x.txt"), "src");           // "src/" before "res/"
    EXPECT_EQ(fu.readText("only-res.txt"), "source-res");
    EXPECT_EQ(fu.readText("top.txt"), "top");  // directly under a root
    EXPECT_EQ(fu.readText("src/x.txt"), "src");
    EXPECT_EQ(fu.fullPathFor("x.txt"), (dir / "source/src/x.txt").string());
}

TEST_F(FileUtilsTest, MissingEscapingAndAbsoluteNamesGiveNothing) {
    auto &fu = FileUtils::getInstance();
    rt::writeText(dir / "secret.txt", "secret");
    rt::writeText(dir / "root/res/in.txt", "in");
    rt::fs::create_directories(dir / "root/res/folder");
    fu.addSearchRoot((dir / "root").string());
    fu.addSearchPath("res/");
    EXPECT_TRUE(fu.isFileExist("in.txt"));
    EXPECT_FALSE(fu.readFile("missing.txt").has_value());
    EXPECT_FALSE(fu.readFile("folder").has_value());  // a directory is no resource
    // The file exists one level up, but a resource name cannot reach it.
    ASSERT_TRUE(rt::fs::exists(dir / "root/res/../../secret.txt"));
    EXPECT_EQ(fu.fullPathFor("../../secret.txt"), "");
    EXPECT_FALSE(fu.readFile("../../secret.txt").has_value());
    EXPECT_EQ(fu.fullPathFor((dir / "secret.txt").string()), "");
    // Nor can a search path.
    fu.addSearchPath("../..");
    // Only "res/" remains; the refused path is not stored.
    EXPECT_EQ(fu.getSearchPaths().size(), 1u);
}

}  // namespace
