// The program's name and what follows from it: its environment variables and
// its folders of data and cache.
#include "engine/app_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets a variable for the length of a test and puts it back after.
class EnvVar {
public:
    EnvVar(const char *name, const char *value) : name_(name) {
        if (const char *old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvVar(const EnvVar &) = delete;
    EnvVar &operator=(const EnvVar &) = delete;

private:
    const char *name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(AppFolders, TheNameGivesTheVariablesAndTheFolders) {
    const std::string before = engine::app::name();
    EXPECT_FALSE(before.empty());  // the program file's own until it is set
    engine::app::setName("my-game.2");
    EXPECT_EQ(engine::app::envVar("LOG"), "MY_GAME_2_LOG");
    {
        EnvVar data("XDG_DATA_HOME", "/d"), cache("XDG_CACHE_HOME", "/c"), home("HOME", "/h");
        EXPECT_EQ(engine::app::dataDir(), "/d/my-game.2");
        EXPECT_EQ(engine::app::cacheDir(), "/c/my-game.2");
    }
    {
        EnvVar data("XDG_DATA_HOME", "rel"), cache("XDG_CACHE_HOME", nullptr), home("HOME", "/h");
        EXPECT_EQ(engine::app::dataDir(), "/h/.local/share/my-game.2");
        EXPECT_EQ(engine::app::cacheDir(), "/h/.cache/my-game.2");
    }
    engine::app::setName(before);
}
