// A process killed in the middle of its puts never leaves a damaged store, a
// torn value or a lost acknowledged put.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings_store.h"

// Runs the writer program against one database file eight times, kills it with SIGKILL at a random
// moment and checks what is left on disk. The writer's printed round numbers come back through a
// pipe and are the acknowledged rounds. After each kill the file goes through SQLite's own check,
// then is opened as a settings store and compared with those rounds. The database and the lowest
// allowed values carry over from run to run, so a later kill must not lose what an earlier run
// stored.
extern char **environ;

namespace fs = std::filesystem;

namespace {

// Must equal the 50 that store_writer uses for its key numbers. Being even, it also gives a round
// and its key number the same parity, which the check of the "b" keys relies on.
constexpr int kKeys = 50;

struct KilledRun {
    std::vector<int64_t> acked;  // rounds the writer reported complete
    int status = 0;
};

// Starts the writer, lets it run until `afterFirst` (first acknowledged
// round) or `fromStart` (counted from the start), then kills it.
KilledRun runAndKill(const std::string &db, int64_t first, std::optional<int> afterFirstMs,
                     int fromStartMs) {
    KilledRun run;
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe, so both original descriptors can then be
    // closed in it.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string firstText = std::to_string(first);
    char *args[] = {const_cast<char *>(WW_STORE_WRITER), const_cast<char *>(db.c_str()),
                    const_cast<char *>(firstText.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, WW_STORE_WRITER, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end, or read() would never report end of file once the
    // writer is dead.
    close(fds[1]);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << WW_STORE_WRITER;
        close(fds[0]);
        return run;
    }

    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    // Stays empty in the after-first mode until a round arrives; fromStartMs is used only when
    // afterFirstMs is not given.
    std::optional<Clock::time_point> killAt;
    if (!afterFirstMs) killAt = started + std::chrono::milliseconds(fromStartMs);
    const auto giveUp = started + std::chrono::seconds(10);
    std::string pending;
    bool killed = false;
    auto take = [&](const char *buf, ssize_t n) {
        pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        // A read may end in the middle of a number, so the tail waits in pending for its newline.
        // A last number without one is not counted as acknowledged.
        while ((nl = pending.find('\n')) != std::string::npos) {
            run.acked.push_back(std::stoll(pending.substr(0, nl)));
            pending.erase(0, nl + 1);
        }
    };
    char buf[65536];
    for (;;) {
        const auto now = Clock::now();
        // The ten second limit also ends a writer that never reports a round. After the kill the
        // loop goes on reading, so rounds already in the pipe still count.
        if (!killed && ((killAt && now >= *killAt) || now >= giveUp)) {
            kill(pid, SIGKILL);
            killed = true;
        }
        // Without a kill time the wait is capped at 50 ms, so that the limit above is looked at
        // again.
        int waitMs = 50;
        if (!killed && killAt)
            waitMs = static_cast<int>(std::max<int64_t>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(*killAt - now).count()));
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, waitMs) > 0) {
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;  // the writer is gone
            take(buf, n);
            if (!killAt && afterFirstMs && !run.acked.empty())
                killAt = Clock::now() + std::chrono::milliseconds(*afterFirstMs);
        }
    }
    close(fds[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

bool integrityOk(const std::string &db, std::string &detail) {
    sqlite3 *h = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database. Write
    // access lets SQLite roll back a journal the killed writer left.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        detail = h ? sqlite3_errmsg(h) : "open failed";
        sqlite3_close(h);
        return false;
    }
    sqlite3_stmt *st = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        detail = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        // A sound database gives the single row "ok"; otherwise the first row describes a problem
        // and becomes the failure text.
        ok = detail == "ok";
    } else {
        detail = sqlite3_errmsg(h);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return ok;
}

}  // namespace

TEST(StoreKill, KilledWriterLeavesEveryAcknowledgedPutAndNoTornValue) {
    std::string tmpl = (fs::temp_directory_path() / "wwkill-XXXXXX").string();
    const std::string dir = mkdtemp(tmpl.data());
    const std::string db = dir + "/settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    // The value each key must at least hold: its last acknowledged round, or
    // a later one the store was seen to hold.
    std::map<int, int64_t> floorInt, floorText;
    std::set<int> ackedKeys;
    int64_t totalAcked = 0;
    const int runs = 8;
    for (int r = 0; r < runs; ++r) {
        SCOPED_TRACE("run " + std::to_string(r));
        // Each start is a multiple of 50, so every run begins at key 0, and run 3 starts at
        // 30000000, far above the rounds of run 2.
        const int64_t first = int64_t{r} * 10'000'000;
        // The first runs may die while the file is being created or opened.
        KilledRun run =
            r < 2 ? runAndKill(db, first, std::nullopt,
                               std::uniform_int_distribution<int>(0, 80)(rng))
                  : runAndKill(db, first, std::uniform_int_distribution<int>(20, 250)(rng), 0);
        // A failed start leaves status 0, which is not a death by signal, so it stops the test
        // here too.
        ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
            << "the writer ended by itself, status " << run.status;
        totalAcked += static_cast<int64_t>(run.acked.size());
        for (size_t n = 0; n < run.acked.size(); ++n)
            ASSERT_EQ(run.acked[n], first + static_cast<int64_t>(n));
        // With nothing acknowledged this is first - 1, which makes the ceiling below equal to
        // first: the opening round may have landed unreported.
        const int64_t highest = run.acked.empty() ? first - 1 : run.acked.back();
        for (int64_t i : run.acked) {
            // Rounds come in rising order, so the last write wins: after rounds 0 to 119, key 19
            // must hold at least 119 and key 20 at least 70.
            floorInt[static_cast<int>(i % kKeys)] = i;
            floorText[static_cast<int>(i % kKeys)] = i;
            ackedKeys.insert(static_cast<int>(i % kKeys));
        }

        if (!fs::exists(db)) {
            ASSERT_TRUE(run.acked.empty());
            continue;
        }
        std::string detail;
        ASSERT_TRUE(integrityOk(db, detail)) << detail;

        engine::SettingsStore store(db);
        ASSERT_TRUE(store.persistent());
        for (const auto &e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos);
        // One round past the last acknowledged may have landed (killed after
        // its puts, before it was printed).
        const int64_t ceiling = highest + 1;
        for (const auto &[key, value] : store.all()) {
            ASSERT_GE(key.size(), 2u) << key;
            const int j = std::stoi(key.substr(1));
            // Rebuilding the key from its number refuses spellings that stoi accepts, such as
            // "k07" or "k7x".
            ASSERT_TRUE(j >= 0 && j < kKeys && key == key.substr(0, 1) + std::to_string(j))
                << "foreign key " << key;
            if (key[0] == 'k') {
                const int64_t v = std::get<int64_t>(value);
                EXPECT_EQ(v % kKeys, j) << key;
                EXPECT_LE(v, ceiling) << key;
                if (floorInt.count(j)) {
                    EXPECT_GE(v, floorInt[j]) << key;
                }
                // A value once seen on disk becomes the new floor, even if its round was never
                // acknowledged, so later runs may not fall back behind it.
                floorInt[j] = v;
            } else if (key[0] == 's') {
                const std::string t = std::get<std::string>(value);
                ASSERT_EQ(t[0], 'v') << key << "=" << t;
                const int64_t n = std::stoll(t.substr(1));
                // Catches trailing bytes after the digits. A shortened number passes here but can
                // fail the next checks: "v30000012" cut to "v300000" gives 300000 % 50 = 0, not
                // 12.
                EXPECT_EQ("v" + std::to_string(n), t) << key;
                EXPECT_EQ(n % kKeys, j) << key;
                EXPECT_LE(n, ceiling) << key;
                if (floorText.count(j)) {
                    EXPECT_GE(n, floorText[j]) << key;
                }
                floorText[j] = n;
            } else if (key[0] == 'b') {
                // Round 10000037 goes to key 37, and both are odd, so the flag depends on the key
                // alone and is the same in every run.
                EXPECT_EQ(std::get<bool>(value), j % 2 != 0) << key;
            } else if (key[0] == 'p' || key[0] == 'q') {
                // Written together: a kill never leaves one without the other.
                const int64_t v = std::get<int64_t>(value);
                EXPECT_EQ(v % kKeys, j) << key;
                // The default of -1 can't equal a stored round, so a missing partner fails just
                // like a differing one.
                EXPECT_EQ(store.getInteger(std::string(1, key[0] == 'p' ? 'q' : 'p') +
                                               std::to_string(j),
                                           -1),
                          v)
                    << key;
            } else {
                ADD_FAILURE() << "foreign key " << key;
            }
        }
        // Every key with an acknowledged put is there.
        for (int j : ackedKeys) {
            const std::string js = std::to_string(j);
            EXPECT_GE(store.getInteger("k" + js, -1), floorInt[j]) << j;
            EXPECT_NE(store.getString("s" + js, ""), "") << j;
            // The default is the opposite of the expected flag, so an absent key can't pass.
            EXPECT_EQ(store.getBool("b" + js, j % 2 == 0), j % 2 != 0) << j;
        }
    }
    // Without this the test could pass when no run ever got as far as an acknowledged put.
    EXPECT_GT(totalAcked, 0);
    std::error_code ec;
    // The error code overload keeps a failed cleanup from throwing out of the test.
    fs::remove_all(dir, ec);
}
