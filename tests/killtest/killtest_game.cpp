// The game killed at random moments of real play, around the two moments
// that write values belonging together: emptying the bonus-word jar and a
// level's end. After every kill the saved store must hold each group whole:
// coins paid for every emptied jar, chapter totals equal to the sum of their
// stars, the award of every level whose end was kept.
//
// WW_KILLS sets the kills of each of the two runs (default 4; see README.md
// for the long run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "../support/game_process.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "data/bs_level.h"
#include "data/bs_level_word.h"
#include "engine/settings_store.h"
#include "util/core.h"
#include "views/GameLevel.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int killsPerRun() {
    const char *env = std::getenv("WW_KILLS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 4;
}

// `wordwheel --headless --script -` on a store, fed through a pipe.
class Game {
public:
    Game(const std::string &store, unsigned seed) {
        const auto p = gameprocess::startPiped({WW_GAME, "--headless", "--script", "-", "--store",
                                                store, "--clock", "2026-03-07T10:00:00", "--seed",
                                                std::to_string(seed)});
        pid_ = p.pid;
        to_ = p.to;
        from_ = p.from;
    }
    ~Game() {
        kill();
        if (to_ >= 0) close(to_);
        if (from_ >= 0) close(from_);
    }
    void send(const std::string &script) {
        if (::write(to_, script.data(), script.size()) != static_cast<ssize_t>(script.size()))
            ADD_FAILURE() << "the game stopped reading";
    }
    // Reads answers until the line `want` (false after the timeout or the end).
    bool waitFor(const std::string &want, std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        for (;;) {
            size_t nl;
            while ((nl = pending_.find('\n')) != std::string::npos) {
                const std::string line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                if (line == want) return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{from_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
            char buf[4096];
            const ssize_t n = ::read(from_, buf, sizeof buf);
            if (n <= 0) return false;
            pending_.append(buf, static_cast<size_t>(n));
        }
    }
    // SIGKILL; true when the game was still running to receive it.
    bool kill() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::string pending_;
};

// The store file's write-ahead log as seen from outside: it changes with
// every committed write.
struct WalMark {
    off_t size = -1;
    timespec mtime{};
    bool operator==(const WalMark &o) const {
        return size == o.size && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};
WalMark walMark(const std::string &db) {
    WalMark m;
    struct stat st {};
    if (stat((db + "-wal").c_str(), &st) == 0) {
        m.size = st.st_size;
        m.mtime = st.st_mtim;
    }
    return m;
}

// Sends the step that writes the group and kills the game at a random
// moment: mostly a moment after its first write shows in the file (spread
// from microseconds to tens of milliseconds, so it falls between writes as
// well as after them), sometimes any moment of the step.
void stepAndKill(Game &game, const std::string &db, const std::string &step, std::mt19937 &rng) {
    const WalMark before = walMark(db);
    const bool anyMoment = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
    const double logDelayUs = std::uniform_real_distribution<double>(1, 4.7)(rng);
    const auto delay = std::chrono::microseconds(static_cast<long>(std::pow(10.0, logDelayUs)));
    game.send(step + "echo done\n");
    const auto start = Clock::now();
    if (anyMoment) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(rng)));
    } else {
        while (walMark(db) == before && Clock::now() - start < std::chrono::seconds(10)) {
        }
        std::this_thread::sleep_for(delay);
    }
    game.kill();
}

struct Saved {
    std::array<long long, 10> gameData{1, 500, 0, 0, 0, 0, 0, 10, 0, 0};
    int openLevel = 1;
    long long jarCount = 0;
    int jarStage = 1;
    std::array<long long, 30> chapters{};
    std::vector<std::array<long long, 5>> stars;   // per chapter
    std::vector<std::optional<long long>> scores;  // per level, from index 1
};

Saved readStore(const std::string &db) {
    engine::SettingsStore store(db);
    Saved s;
    auto fields = [&store](const std::string &key, std::span<long long> out) {
        if (auto parts = core::Split(store.getString(key, ""), ","))
            for (size_t i = 0; i < parts->size() && i < out.size(); ++i)
                if (auto v = core::toNumber((*parts)[i])) out[i] = *v;
    };
    fields("GameData", s.gameData);
    fields("chapterdata", s.chapters);
    s.stars.resize(31);
    for (int c = 1; c <= 30; ++c) fields("chaplevelstar" + std::to_string(c), s.stars[c]);
    s.scores.resize(MaxLevel + 1);
    for (int n = 1; n <= MaxLevel; ++n) {
        const std::string key = "levelscore" + std::to_string(n);
        if (store.getInteger(key, -1) >= 0) s.scores[n] = store.getInteger(key, 0);
    }
    s.openLevel = static_cast<int>(store.getInteger("Open_level", 1));
    s.jarCount = store.getInteger("BoundsDataNum", 0);
    s.jarStage = static_cast<int>(store.getInteger("BoundsNumIndex", 1));
    return s;
}

void seed(const std::string &db, const std::vector<std::pair<std::string, int>> &ints) {
    engine::SettingsStore store(db);
    store.putBool("GameLevelFist", false);
    for (const auto &[k, v] : ints) store.putInteger(k, v);
}

struct TempDir {
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "wwgamekill-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// The first level from 12 on with bonus words, so its jar button shows.
int jarLevel() {
    for (int n = 12; n <= MaxLevel; ++n) {
        const auto b = BsLevelWorld::getLevelWord(n).bounds;
        if (!b.empty() && !b[0].empty()) return n;
    }
    return 12;
}

constexpr long long kJarStart = 2 + 5 + 10 + 15 + 20;  // five emptyings' worth

}  // namespace

TEST(GameKill, EmptyingTheJarKeepsCountCoinsAndStageTogether) {
    const unsigned seedValue = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seedValue));
    std::mt19937 rng(seedValue);
    const int level = jarLevel();
    std::optional<TempDir> dir;
    std::string db;
    int emptied = 0;
    for (int k = 0; k < killsPerRun(); ++k) {
        if (!dir || readStore(db).jarStage >= static_cast<int>(BoundsNum.size())) {
            dir.emplace();
            db = dir->path + "/settings.db";
            seed(db, {{"Open_level", level},
                      {"BoundsDataNum", static_cast<int>(kJarStart)},
                      {"BoundsNumIndex", 1}});
        }
        SCOPED_TRACE("kill " + std::to_string(k));
        const Saved before = readStore(db);
        {
            Game game(db, rng());
            game.send("wait 1\nlevel " + std::to_string(level) +
                      "\nwait 0.6\ntap GameLevel.Scene.bg.bounds\nwait 1\necho ready\n");
            ASSERT_TRUE(game.waitFor("ready", std::chrono::seconds(60)));
            stepAndKill(game, db, "tap GameLevel.BoundsDialog.Layer.Panel.bg.coin\nwait 1\n", rng);
        }
        const Saved s = readStore(db);
        // Every emptying raised the stage by one: the count fell by, and the
        // coins rose by ten a word of, the sizes emptied so far.
        const int done = s.jarStage - 1;
        ASSERT_GE(done, 0);
        const long long words = std::accumulate(BoundsNum.begin(), BoundsNum.begin() + done, 0LL);
        EXPECT_EQ(s.jarCount, kJarStart - words) << "stage " << s.jarStage;
        EXPECT_EQ(s.gameData[1], 500 + 10 * words) << "stage " << s.jarStage;
        emptied += s.jarStage - before.jarStage;
    }
    std::printf("%d kills, %d of them after the jar was emptied\n", killsPerRun(), emptied);
}

TEST(GameKill, ALevelsEndKeepsItsStarsTotalsOpenLevelAndAward) {
    const unsigned seedValue = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seedValue));
    std::mt19937 rng(seedValue);
    TempDir dir;
    const std::string db = dir.path + "/settings.db";
    seed(db, {});
    int ended = 0;
    for (int k = 0; k < killsPerRun(); ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        const Saved before = readStore(db);
        const int level = before.openLevel;
        ASSERT_LE(level, MaxLevel) << "every level is done: run fewer kills";
        const auto words = BsLevelWorld::getLevelWord(level).words;
        ASSERT_FALSE(words.empty());
        {
            Game game(db, rng());
            std::string script = "wait 1\nlevel " + std::to_string(level) + "\nwait 0.6\n";
            // Levels 3, 4 and 11 open a help page the first time.
            if (GameLevel::helpPageFor(level)) script += "back\nwait 0.6\n";
            for (size_t i = 0; i + 1 < words.size(); ++i)
                script += "trace " + words[i] + "\nwait 0.3\n";
            game.send(script + "echo ready\n");
            ASSERT_TRUE(game.waitFor("ready", std::chrono::seconds(60)));
            stepAndKill(game, db, "trace " + words.back() + "\nwait 1.5\n", rng);
        }
        const Saved s = readStore(db);
        long long allStars = 0;
        for (int c = 1; c <= 30; ++c) {
            const long long sum = std::accumulate(s.stars[c].begin(), s.stars[c].end(), 0LL);
            EXPECT_EQ(s.chapters[c - 1], sum) << "chapter " << c;
            allStars += sum;
        }
        EXPECT_EQ(s.gameData[4], allStars) << "the stars total";
        // Levels are played in order, each to its end with every word found:
        // the levels with a kept end are exactly those below the open level,
        // each at three stars and paid its first-play award.
        long long awards = 0;
        for (int n = 1; n <= MaxLevel; ++n) {
            const int stars = static_cast<int>(
                s.stars[LevelData::chapterOf(n)][LevelData::entryInChapter(n) - 1]);
            EXPECT_EQ(s.scores[n].has_value(), n < s.openLevel) << "level " << n;
            EXPECT_EQ(stars, n < s.openLevel ? 3 : 0) << "level " << n;
            if (s.scores[n]) awards += GameLevel::awardFor(*s.scores[n], 0, n);
        }
        EXPECT_EQ(s.gameData[2], awards) << "the total experience";
        // The experience level is the one that total reaches.
        long long lv = 1, exp = s.gameData[2];
        while (lv < MaxExpLevel && exp > bs_level::row(lv).Exp) exp -= bs_level::row(lv++).Exp;
        EXPECT_EQ(s.gameData[0], lv);
        EXPECT_EQ(s.gameData[3], exp);
        ended += s.openLevel - before.openLevel;
        if (HasFailure()) break;
    }
    std::printf("%d kills, %d of them after the level's end was kept\n", killsPerRun(), ended);
}
