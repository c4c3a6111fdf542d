// The game executable driven through pipes, as another program drives it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/game_process.h"

namespace {

// A running `wordwheel --headless --script -` with its standard input and
// output connected to us; standard error goes to a file for the test to read.
class Game {
public:
    explicit Game(std::vector<std::string> extra = {}) {
        char errTmpl[] = "/tmp/wordwheel-stderr-XXXXXX";
        const int errFd = mkstemp(errTmpl);
        errPath_ = errTmpl;
        std::vector<std::string> args{WW_GAME, "--headless", "--script", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto p = gameprocess::startPiped(std::move(args), errFd);
        if (errFd >= 0) close(errFd);
        pid_ = p.pid;
        if (p.pid < 0) return;
        toGame_ = fdopen(p.to, "w");
        fromGame_ = fdopen(p.from, "r");
    }
    ~Game() {
        if (toGame_) fclose(toGame_);
        if (fromGame_) fclose(fromGame_);
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        unlink(errPath_.c_str());
    }
    void send(const std::string &line) {
        std::fputs((line + "\n").c_str(), toGame_);
        std::fflush(toGame_);
    }
    // One line of the game's answer (blocks until it is written).
    std::string readLine() {
        std::string s;
        int c;
        while ((c = std::fgetc(fromGame_)) != EOF && c != '\n') s += static_cast<char>(c);
        return s;
    }
    // Closes the game's input and waits for it to end.
    int finish() {
        fclose(toGame_);
        toGame_ = nullptr;
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string errors() const {
        std::string s;
        if (FILE *f = std::fopen(errPath_.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
            std::fclose(f);
        }
        return s;
    }

private:
    pid_t pid_ = -1;
    bool waited_ = false;
    FILE *toGame_ = nullptr;
    FILE *fromGame_ = nullptr;
    std::string errPath_;
};

TEST(WordwheelProcess, AnswersEachLineBeforeTheNextIsSent) {
    Game g;
    // The game is still waiting for input here: the answer must come now.
    g.send("echo ready");
    EXPECT_EQ(g.readLine(), "ready");
    g.send("dump MenuScene.Scene.bg.playbtn");
    auto btn = nlohmann::json::parse(g.readLine());
    EXPECT_EQ(btn["type"], "Button");
    g.send("state");
    auto state = nlohmann::json::parse(g.readLine());
    EXPECT_EQ(state["scene"], "MenuScene");
    EXPECT_EQ(state["GameData"][1], 500);
    EXPECT_EQ(g.finish(), 0);
}

TEST(WordwheelProcess, AScriptErrorEndsWithStatusTwoNamingTheLine) {
    Game g;
    g.send("frames 1");
    g.send("# a comment");
    g.send("tap MenuScene.Scene.nothing");
    EXPECT_EQ(g.finish(), 2);
    EXPECT_NE(g.errors().find("script line 3: no node \"nothing\""), std::string::npos)
        << g.errors();
}

TEST(WordwheelProcess, HostileOptionsAreRefusedWithStatusTwo) {
    Game g({"--frame", "0x-5", "--lang", "xx", "--host", "../../etc", "--clock", "yesterday"});
    EXPECT_EQ(g.finish(), 2);
    const std::string err = g.errors();
    EXPECT_EQ(err.rfind("wordwheel: --frame wants WxH", 0), 0u) << err;
    EXPECT_NE(err.find("usage: wordwheel"), std::string::npos);
}

TEST(WordwheelProcess, AStorePathThatCannotWorkIsAnErrorAtStart) {
    Game g({"--store", "/proc/no-such-folder/settings.db"});
    EXPECT_EQ(g.finish(), 2);
    EXPECT_NE(g.errors().find("the settings file /proc/no-such-folder/settings.db cannot be used"),
              std::string::npos)
        << g.errors();
}

// An extra resource folder goes in front of the game's own: one without the
// game's files changes nothing, and one that is not there is a usage error.
TEST(WordwheelProcess, DataFolderIsSearchedBeforeTheGamesOwn) {
    char dirTmpl[] = "/tmp/wordwheel-data-XXXXXX";
    ASSERT_TRUE(mkdtemp(dirTmpl));
    {
        Game g({"--data", dirTmpl});
        g.send("dump MenuScene.Scene.bg.playbtn");
        EXPECT_NE(g.readLine().find("\"type\":\"Button\""), std::string::npos);
        EXPECT_EQ(g.finish(), 0) << g.errors();
    }
    rmdir(dirTmpl);
    Game missing({"--data", dirTmpl});
    EXPECT_EQ(missing.finish(), 2);
    EXPECT_EQ(missing.errors(),
              "wordwheel: --data: there is no folder " + std::string(dirTmpl) + "\n");
}

// A second copy of the game on the same store would overwrite the first
// one's progress with its own stale copy: it refuses to start.
TEST(WordwheelProcess, ASecondCopyOnTheSameStoreRefusesToStart) {
    char dirTmpl[] = "/tmp/wordwheel-store-XXXXXX";
    ASSERT_TRUE(mkdtemp(dirTmpl));
    const std::string store = std::string(dirTmpl) + "/settings.db";
    {
        Game first({"--store", store});
        first.send("echo ready");
        ASSERT_EQ(first.readLine(), "ready");
        Game second({"--store", store});
        EXPECT_EQ(second.finish(), 1);
        EXPECT_NE(second.errors().find("another copy of the game is using " + store),
                  std::string::npos)
            << second.errors();
        EXPECT_EQ(first.finish(), 0);
    }
    Game again({"--store", store});  // free once the first has ended
    again.send("echo ready");
    EXPECT_EQ(again.readLine(), "ready");
    EXPECT_EQ(again.finish(), 0);
    std::string rm = std::string("rm -rf ") + dirTmpl;
    EXPECT_EQ(std::system(rm.c_str()), 0);
}

}  // namespace
