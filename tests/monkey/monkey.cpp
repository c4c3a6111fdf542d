// The monkey: seeded random play over every screen of the real game, in
// process, through the driver's own commands. Each episode is a fresh game
// (a new store and clock, a frame and language drawn from the seed) fed random
// lines: taps on the visible touchable widgets of the tree, finger paths
// over the plate, back keys, waits, restarts, clock jumps, fake-host
// callbacks and answers, and the shortcuts level, trace, gameend, dailyend
// and slot. Every line is kept, so when something goes wrong (a sanitizer
// report, an error in a callback, a leak after the episode) the episode's
// lines are written out as a script that the game replays on its own:
//
//   wordwheel --headless <the options of the script's "# replay:" line> --script FILE
//
// After each line the trace's own lists must agree.
//
// The lines depend only on the seed and on the game's state, which the same
// lines rebuild, so a seed always gives the same run. `--shrink FILE --game
// PATH` then cuts such a script down to the lines that still give the same
// report, replaying each candidate in its own process of the game.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define WW_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WW_MONKEY_ASAN 1
#endif
#endif
#ifdef WW_MONKEY_ASAN
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

#include "GameProgram.h"
#include "dialog/RestoreDialog.h"
#include "driver/Driver.h"
#include "driver/Options.h"
#include "driver/Runner.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "entity/LevelWord.h"
#include "entity/Word.h"
#include "host/host.h"
#include "packages/mvc/AppBase.h"
#include "packages/mvc/ViewBase.h"
#include "util/SaveTransfer.h"
#include "views/MainScene.h"

namespace {

// A small generator of our own, so a seed means the same lines everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {  // splitmix64
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // lo..hi inclusive.
    long long range(long long lo, long long hi) {
        return lo + static_cast<long long>(next() % static_cast<uint64_t>(hi - lo + 1));
    }
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    bool chance(double p) { return unit() < p; }
    template <class T>
    const T &pick(const std::vector<T> &v) {
        return v[static_cast<size_t>(range(0, static_cast<long long>(v.size()) - 1))];
    }

private:
    uint64_t s_;
};

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    std::string s = b;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string point(engine::Vec2 p) { return num(std::round(p.x)) + " " + num(std::round(p.y)); }

// -- the episode being run, kept where a sanitizer's last words can reach it

struct Episode {
    uint64_t seed = 0;
    long long index = 0;
    std::string header;  // the options line and the replay command
    std::vector<std::string> lines;
};

Episode g_episode;
std::string g_outDir = ".";

std::string findingPath() {
    return g_outDir + "/monkey-" + std::to_string(g_episode.seed) + "-" +
           std::to_string(g_episode.index) + ".txt";
}

// Writes the episode's script with plain writes: this also runs from a
// sanitizer's death callback, with the heap in any state.
void writeFinding(const char *what) {
    const std::string path = findingPath();
    FILE *f = std::fopen(path.c_str(), "w");
    if (f) {
        std::fprintf(f, "%s# found: %s\n", g_episode.header.c_str(), what);
        for (const auto &l : g_episode.lines) std::fprintf(f, "%s\n", l.c_str());
        std::fclose(f);
    }
    std::fprintf(stderr, "monkey: seed %llu episode %lld: %s after %zu lines; the script is %s\n",
                 static_cast<unsigned long long>(g_episode.seed), g_episode.index, what,
                 g_episode.lines.size(), path.c_str());
    const size_t n = g_episode.lines.size();
    for (size_t i = n > 12 ? n - 12 : 0; i < n; ++i)
        std::fprintf(stderr, "monkey:   %s\n", g_episode.lines[i].c_str());
}

#ifdef WW_MONKEY_ASAN
void onSanitizerDeath() { writeFinding("a sanitizer report"); }
#endif

// Screens and dialogs seen after a line, and how often (--coverage).
std::map<std::string, long long> g_seen;

void noteViews(const engine::Node &n, const std::string &prefix) {
    for (const auto &c : n.getChildren()) {
        if (dynamic_cast<const ViewBase *>(c.get())) {
            const std::string name = prefix + c->getName();
            ++g_seen[name];
            noteViews(*c, name + "/");
        } else {
            noteViews(*c, prefix);
        }
    }
}

// -- choosing lines from what is on the screen

// The first visible node of that name, depth first.
engine::NodePtr findVisible(const engine::NodePtr &n, const std::string &name) {
    if (!n || !n->isVisible()) return nullptr;
    if (n->getName() == name) return n;
    for (const auto &c : n->getChildren())
        if (auto hit = findVisible(c, name)) return hit;
    return nullptr;
}

std::shared_ptr<MainScene> playScreen() {
    return std::dynamic_pointer_cast<MainScene>(AppBase::currentScreen());
}

// World centres of the widgets a finger could press now.
void touchables(const engine::Node &n, std::vector<engine::Vec2> &out, engine::Size win) {
    if (!n.isVisible()) return;
    if (auto *w = dynamic_cast<const engine::ui::Widget *>(&n); w && w->isTouchEnabled()) {
        const engine::Vec2 c = driver::Driver::worldCentre(n);
        if (c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height && w->hitTestVisible(c))
            out.push_back(c);
    }
    for (const auto &c : n.getChildren()) touchables(*c, out, win);
}

class Monkey {
public:
    // An eager monkey mostly solves the level it is on, so that it gets on to
    // the later levels (the jar comes with the open level's bonus words).
    Monkey(uint64_t seed, bool eager) : rng_(seed), eager_(eager) {}

    // The lines of the next action.
    std::vector<std::string> next() {
        if (eager_ && rng_.chance(0.35)) return traceWord();
        // The restore dialog's field takes the keyboard: mostly type into it.
        if (!RestoreDialog::self_.expired() && rng_.chance(0.5)) return keyboard();
        // The way to it: the menu's settings, then its restore button.
        if (rng_.chance(0.25))
            if (auto b = findVisible(engine::Director::getInstance().getRunningScene(),
                                     rng_.chance(0.8) ? "restorebtn" : "copybtn"))
                return {tapAt(driver::Driver::worldCentre(*b))};
        const long long r = rng_.range(0, 999);
        if (r < 270) return tapWidget();
        if (r < 420) return platePath();
        if (r < 480) return keyboard();
        if (r < 530) return {tapAt(anywhere())};
        if (r < 600) return {"back"};
        if (r < 700) return {"wait " + num(rng_.range(1, 200) / 100.0)};
        if (r < 720) return {"wait " + num(rng_.range(500, 1200) / 100.0)};
        if (r < 770) return {"frames " + std::to_string(rng_.range(1, 40))};
        if (r < 800) return traceWord();
        if (r < 820) return {"level " + std::to_string(levelNumber())};
        if (r < 835) return {gameEnd()};
        if (r < 845) return {dailyEnd()};
        if (r < 855) return {"slot " + std::to_string(rng_.range(10, 150))};
        if (r < 915) return hostCallback();
        if (r < 940) return {hostAnswer()};
        if (r < 960) return {clockJump()};
        if (r < 965) return {"restart"};
        return {"wait " + num(rng_.range(1, 60) / 100.0)};
    }

private:
    static engine::Size win() { return engine::Director::getInstance().getVisibleSize(); }

    engine::Vec2 anywhere() {
        const auto w = win();
        return {static_cast<float>(rng_.range(0, static_cast<long long>(w.width))),
                static_cast<float>(rng_.range(0, static_cast<long long>(w.height)))};
    }

    static std::string tapAt(engine::Vec2 p) {
        // One line a finger event keeps the script a plain driver script.
        return "down " + point(p) + "\nup " + point(p);
    }

    std::vector<std::string> tapWidget() {
        std::vector<engine::Vec2> cs;
        if (auto scene = engine::Director::getInstance().getRunningScene())
            touchables(*scene, cs, win());
        if (cs.empty()) return {tapAt(anywhere())};
        const engine::Vec2 p = rng_.pick(cs);
        std::vector<std::string> v{"down " + point(p)};
        // Now and then the finger slides off before it lifts.
        if (rng_.chance(0.1)) {
            const engine::Vec2 q = anywhere();
            v.push_back("move " + point(q));
            v.push_back("up " + point(q));
        } else {
            if (rng_.chance(0.1)) v.push_back("wait " + num(rng_.range(1, 100) / 100.0));
            v.push_back("up " + point(p));
        }
        return v;
    }

    // A finger path over the plate's tiles and between them, with a rest now
    // and then (a finger held still is how the guide and a trace meet).
    std::vector<std::string> platePath() {
        auto screen = playScreen();
        auto plate = screen ? screen->Letterbg.lock() : nullptr;
        if (!plate || screen->Letters.empty()) return tapWidget();
        auto stop = [&]() -> engine::Vec2 {
            if (rng_.chance(0.8)) {
                const auto &tile = rng_.pick(screen->Letters);
                return plate->convertToWorldSpace(tile->getPosition());
            }
            return plate->convertToWorldSpace(engine::Vec2(static_cast<float>(rng_.range(60, 660)),
                                                           static_cast<float>(rng_.range(0, 600))));
        };
        engine::Vec2 at = stop();
        std::vector<std::string> v{"down " + point(at)};
        const long long stops = rng_.range(0, 6);
        for (long long i = 0; i < stops; ++i) {
            const engine::Vec2 to = stop();
            const int steps = static_cast<int>(rng_.range(1, 4));
            for (int s = 1; s <= steps; ++s)
                v.push_back("move " + point(at + (to - at) * (static_cast<float>(s) /
                                                              static_cast<float>(steps))));
            at = to;
            if (rng_.chance(0.08)) v.push_back("wait " + num(rng_.range(50, 1200) / 100.0));
        }
        v.push_back("up " + point(at));
        return v;
    }

    std::vector<std::string> traceWord() {
        auto screen = playScreen();
        if (!screen || screen->Words.empty()) return {"frames 1"};
        // Mostly a word still to find.
        std::vector<std::string> open;
        for (const auto &word : screen->Words)
            if (auto row = screen->findRow(word); row && !row->isShow) open.push_back(word);
        std::string w =
            !open.empty() && rng_.chance(0.8) ? rng_.pick(open) : rng_.pick(screen->Words);
        // A bonus word or a word traced again, now and then.
        if (!screen->Bounds.empty() && rng_.chance(0.2)) {
            auto it = screen->Bounds.begin();
            std::advance(it, rng_.range(0, static_cast<long long>(screen->Bounds.size()) - 1));
            w = *it;
        }
        // trace spells with the plate's tiles; a word they cannot spell would
        // stop the script, so only words they can.
        std::vector<int> used(screen->Letters.size(), 0);
        for (char ch : w) {
            bool found = false;
            for (size_t i = 0; i < screen->Letters.size() && !found; ++i)
                if (!used[i] && screen->Letters[i]->word == std::string(1, ch)) {
                    used[i] = 1;
                    found = true;
                }
            if (!found) return {"frames 1"};
        }
        return {"trace " + w};
    }

    // A key, typed text or a paste, as a desktop player gives them: mostly
    // the plate's letters, now and then others, UTF-8, long runs and codes.
    std::vector<std::string> keyboard() {
        const long long r = rng_.range(0, 99);
        if (r < 35) return {"type " + quoted(plateLetters())};
        if (r < 45) return {"type " + quoted(randomText(rng_.range(1, 8)))};
        if (r < 47) return {"type " + quoted(randomText(rng_.range(50, 400)))};
        if (r < 67) {
            static const std::vector<std::string> keys{"BackSpace", "BackSpace", "BackSpace",
                                                       "Return",    "Return",    "space",
                                                       "Escape",    "ctrl+v"};
            std::vector<std::string> v;
            const long long n = rng_.chance(0.2) ? rng_.range(2, 12) : 1;
            const std::string &k = rng_.pick(keys);
            for (long long i = 0; i < n; ++i) v.push_back("key " + k);
            return v;
        }
        // A code on the clipboard, then pasted (the key or the dialog's
        // button), or typed by hand.
        const std::string code = someCode();
        const long long how = rng_.range(0, 9);
        if (how < 3 && code.size() < 600) return {"type " + quoted(code)};
        std::vector<std::string> v{"clipboard " + quoted(code)};
        if (how < 7) {
            v.push_back("key ctrl+v");
        } else if (auto b =
                       findVisible(engine::Director::getInstance().getRunningScene(), "pastebtn")) {
            v.push_back(tapAt(driver::Driver::worldCentre(*b)));
        }
        // Then the check, and now and then the replace.
        if (rng_.chance(0.5))
            if (auto b = findVisible(engine::Director::getInstance().getRunningScene(), "checkbtn"))
                v.push_back(tapAt(driver::Driver::worldCentre(*b)));
        return v;
    }

    // A text the driver reads back as one word: quoted, without the quote
    // mark itself (a script cannot hold one inside a word) or line breaks.
    static std::string quoted(const std::string &text) { return "\"" + text + "\""; }

    // Letters of the plate's tiles, in some order, as a word is typed.
    std::string plateLetters() {
        auto screen = playScreen();
        if (!screen || screen->Letters.empty()) return randomText(rng_.range(1, 6));
        std::string s;
        const long long n = rng_.range(1, static_cast<long long>(screen->Letters.size()) + 1);
        for (long long i = 0; i < n; ++i) {
            std::string letter = rng_.pick(screen->Letters)->word;
            // Typed in either case.
            if (rng_.chance(0.5))
                for (char &c : letter)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            s += letter;
        }
        return s;
    }

    std::string randomText(long long n) {
        // Two and three byte characters, an emoji, a zero-width space, cut
        // and stray bytes, and the marks a script line treats specially.
        // clang-format off
        static const std::vector<std::string> odd{
            "\xc3\xa9", "\xe4\xb8\xad", "\xe6\x96\x87", "\xf0\x9f\x98\x80", "\xe2\x80\x8b",
            "\xc3",     "\x80",         "\xff",         "\xf0\x9f",         "#",
            " ",        "-",            "\\",           "\t"};
        // clang-format on
        std::string s;
        for (long long i = 0; i < n; ++i) {
            const long long r = rng_.range(0, 9);
            if (r < 5)
                s += static_cast<char>(rng_.chance(0.5) ? 'A' + rng_.range(0, 25)
                                                        : 'a' + rng_.range(0, 25));
            else if (r < 7)
                s += static_cast<char>(rng_.range(0x21, 0x7e));
            else
                s += rng_.pick(odd);
        }
        std::string clean;
        for (char c : s)
            if (c != '"') clean += c;
        return clean;
    }

    // A code as a player may bring one: this game's own (as it stands, or in
    // lower case between spaces), one damaged, from a newer version, cut
    // short, very long, another game's state, or no code at all.
    std::string someCode() {
        const std::string mine = SaveTransfer::encode(SaveTransfer::collect());
        const long long r = rng_.range(0, 9);
        if (r < 3 || mine.empty()) return mine;
        std::string c = mine;
        switch (r) {
            case 3: {  // one character changed
                const auto i =
                    static_cast<size_t>(rng_.range(0, static_cast<long long>(c.size()) - 1));
                c[i] = c[i] == 'Q' ? 'R' : 'Q';
                return c;
            }
            case 4:
                return SaveTransfer::encode(SaveTransfer::collect(), SaveTransfer::kVersion + 1);
            case 5:
                return c.substr(
                    0, static_cast<size_t>(rng_.range(0, static_cast<long long>(c.size()))));
            case 6:
                for (char &ch : c)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                return " " + c + " ";
            case 7: {  // very long
                std::string big;
                while (big.size() < 25000) big += mine;
                return big;
            }
            case 8:
                return randomText(rng_.range(0, 60));
            default: {  // another game's state: one value more than this one
                auto e = SaveTransfer::collect();
                e.emplace_back("zz_monkey", engine::SettingsStore::Value{int64_t{7}});
                return SaveTransfer::encode(e);
            }
        }
    }

    int levelNumber() {
        return static_cast<int>(rng_.chance(0.5) ? rng_.range(1, 16) : rng_.range(1, 150));
    }

    std::string gameEnd() {
        const long long score = rng_.range(0, 400);
        return "gameend " + std::to_string(rng_.range(0, 3)) + " " + std::to_string(score) + " " +
               std::to_string(rng_.range(0, 400)) + " " + std::to_string(rng_.range(1, 400)) + " " +
               num(rng_.range(0, 200) / 100.0);
    }

    std::string dailyEnd() {
        static const std::vector<std::string> dates{"\"March 7\"", "\"3月7日\"", "\"May 1\""};
        return "dailyend " + std::to_string(rng_.range(0, 600)) + " " +
               std::to_string(rng_.range(1, 3)) + " " + rng_.pick(dates) + " " +
               num(rng_.range(0, 200) / 100.0);
    }

    std::vector<std::string> hostCallback() {
        static const std::vector<std::string> handled{"showInterstitialAdvRun", "onKeyDownBack"};
        static const std::vector<std::string> functions{"GetAppNum",       "RadioLoaded",
                                                        "ShowGiftDialog",  "buyCoinFinish",
                                                        "putCurTimeState", "putCurNetWorkState"};
        host::FakeHost *fake = host::fake();
        if (!fake) return {"frames 1"};
        // A pending advert or back-key hand-off is answered more often than not.
        for (const auto &m : handled)
            if (fake->canInvoke(m) && rng_.chance(0.6)) return {"host " + m};
        const std::string f = rng_.pick(functions);
        if (f == "buyCoinFinish") return {"host buyCoinFinish " + std::to_string(rng_.range(0, 7))};
        if (!fake->canInvoke(f)) return {"frames 1"};
        return {"host " + f};
    }

    std::string hostAnswer() {
        static const std::vector<std::string> lines{
            "hostanswer InterstitialAdvisLoad true",
            "hostanswer InterstitialAdvisLoad false",
            "hostanswer isRadioLoaded true",
            "hostanswer isRadioLoaded false",
            "hostanswer getAppWallNum 3",
            "hostanswer getCurLanguage 1",
            "hostanswer getCurLanguage 2",
            "hostanswer getCurLanguage 3",
            "hostanswer onKeyDownBack null",
            "hostanswer getBannerLayer true",
        };
        return rng_.pick(lines);
    }

    std::string clockJump() {
        if (rng_.chance(0.1)) return "clock advance -" + std::to_string(rng_.range(1, 90000));
        static const std::vector<long long> spans{60, 720, 3600, 86400, 172800};
        return "clock advance " + std::to_string(rng_.range(1, rng_.pick(spans)));
    }

    Rng rng_;
    bool eager_;
};

// -- running episodes

struct Config {
    uint64_t seed = 1;
    long long events = 2000;  // lines in all, over every episode
    long long episodeLines = 150;
    long long firstEpisode = 0;
    bool leakCheck = true;
    bool keepGoing = false;   // go on past findings (long runs)
    bool coverage = false;    // print the screens and dialogs seen
    bool printLines = false;  // every line on standard output as it runs
    std::string shrinkFile, game;
};

uint64_t mix(uint64_t a, uint64_t b) {
    Rng r(a * 0x100000001b3ULL ^ (b + 0x9e3779b97f4a7c15ULL));
    return r.next();
}

enum class Outcome { Passed, Ended, Fault };

// One episode: a fresh game fed random lines until it has had its share.
Outcome runEpisode(const Config &cfg, long long index, long long budget, long long &used) {
    Rng pick(mix(cfg.seed, static_cast<uint64_t>(index)));
    static const std::vector<std::string> frames{"720x1280", "1080x2340", "768x1024"};
    static const std::vector<std::string> langs{"en", "zh"};
    const std::string frame = pick.pick(frames);
    const std::string lang = pick.pick(langs);
    const std::string gameSeed = std::to_string(pick.range(1, 1000000));
    const std::vector<std::string> args{"--headless", "--host", "fake",    "--strict",
                                        "--seed",     gameSeed, "--frame", frame,
                                        "--lang",     lang,     "--clock", "2026-03-07T10:00:00"};
    std::string optionLine;
    for (size_t i = 1; i < args.size(); ++i) optionLine += " " + args[i];

    g_episode.seed = cfg.seed;
    g_episode.index = index;
    g_episode.lines.clear();
    g_episode.header = "# monkey seed " + std::to_string(cfg.seed) + " episode " +
                       std::to_string(index) + "\n# replay: wordwheel --headless" + optionLine +
                       " --script THIS_FILE\n";

    std::vector<std::string> errors;
    const driver::Options opts = driver::parseOptions(args, errors);
    if (!errors.empty()) {
        std::fprintf(stderr, "monkey: bad options: %s\n", errors.front().c_str());
        return Outcome::Fault;
    }
    Outcome outcome = Outcome::Passed;
    {
        driver::Session session(opts, makeGameProgram(opts));
        if (!session.start()) {
            writeFinding("a failed start");
            return Outcome::Fault;
        }
        // One game in four is eager and four times as long.
        const bool eager = pick.chance(0.25);
        const long long lines = eager ? cfg.episodeLines * 4 : cfg.episodeLines;
        Monkey monkey(mix(cfg.seed ^ 0x6d6f6e6b6579ULL, static_cast<uint64_t>(index)), eager);
        // Runs one line; false when the episode is over.
        auto runLine = [&](const std::string &line) {
            g_episode.lines.push_back(line);
            if (cfg.printLines) std::printf("%s\n", line.c_str());
            ++used;
            int status = 0;
            session.run(line + "\n", &status);
            if (cfg.coverage)
                if (auto scene = engine::Director::getInstance().getRunningScene())
                    noteViews(*scene, "");
            if (engine::Director::getInstance().isEnded()) {
                // The exit dialog ends the game with 0; a callback that
                // failed under --strict with 3.
                if (status == 0) {
                    outcome = Outcome::Ended;
                } else {
                    writeFinding(status == 3 ? "an error in a callback" : "a bad end");
                    outcome = Outcome::Fault;
                }
                return false;
            }
            if (status != 0) {
                writeFinding(status == 2 ? "a line the driver refused" : "an error in a callback");
                outcome = Outcome::Fault;
                return false;
            }
            // The trace's letters, tiles and line points go together.
            if (auto play = playScreen();
                play && (play->curLetters.size() != play->curWord.size() ||
                         play->curLetters.size() != play->pointArray.size())) {
                writeFinding("a trace whose letters and line points disagree");
                outcome = Outcome::Fault;
                return false;
            }
            return true;
        };
        bool going = true;
        while (going && used < budget && static_cast<long long>(g_episode.lines.size()) < lines) {
            for (const auto &action : monkey.next()) {
                // A tap is two lines, each an event of its own.
                size_t from = 0;
                while (going && from <= action.size()) {
                    size_t nl = action.find('\n', from);
                    if (nl == std::string::npos) nl = action.size();
                    going = runLine(action.substr(from, nl - from));
                    from = nl + 1;
                }
                if (!going) break;
            }
        }
    }
    if (outcome == Outcome::Fault) return outcome;
#ifdef WW_MONKEY_ASAN
    // A leak is the episode's own when the game it played has gone.
    if (cfg.leakCheck && __lsan_do_recoverable_leak_check() != 0) {
        writeFinding("a leak");
        outcome = Outcome::Fault;
    }
#endif
    return outcome;
}

struct Totals {
    long long used = 0, episodes = 0, ended = 0, findings = 0;
};

// Episodes one after another until the events are used or one finds a fault.
Totals runAll(const Config &cfg) {
    Totals t;
    for (long long e = cfg.firstEpisode; t.used < cfg.events; ++e) {
        ++t.episodes;
        const Outcome o = runEpisode(cfg, e, cfg.events, t.used);
        if (o == Outcome::Ended) ++t.ended;
        if (o == Outcome::Fault) {
            ++t.findings;
            break;
        }
    }
    return t;
}

// For long runs: the episodes run in a child process that reports each one
// through a pipe; when a sanitizer ends the child, its finding is on disk and
// a new child goes on from the next episode.
Totals runKeepingOn(const Config &cfg) {
    struct Report {
        long long episode, used;
        int outcome;
    };
    Totals t;
    long long next = cfg.firstEpisode;
    while (t.used < cfg.events) {
        int fd[2];
        if (pipe(fd) != 0) {
            std::perror("monkey: pipe");
            ++t.findings;
            return t;
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("monkey: fork");
            ++t.findings;
            return t;
        }
        if (pid == 0) {
            close(fd[0]);
            long long used = t.used;
            for (long long e = next; used < cfg.events; ++e) {
                const Outcome o = runEpisode(cfg, e, cfg.events, used);
                const Report r{e, used, static_cast<int>(o)};
                if (write(fd[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(4);
            }
            // What this child saw (the parent's own list stays empty).
            for (const auto &[name, n] : g_seen)
                std::fprintf(stderr, "monkey: seen %8lld  %s\n", n, name.c_str());
            _exit(0);
        }
        close(fd[1]);
        Report r{};
        long long last = next - 1;
        while (read(fd[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
            ++t.episodes;
            last = r.episode;
            t.used = r.used;
            if (r.outcome == static_cast<int>(Outcome::Ended)) ++t.ended;
            if (r.outcome == static_cast<int>(Outcome::Fault)) ++t.findings;
            if (t.episodes % 200 == 0)
                std::fprintf(stderr, "monkey: %lld events, %lld games, %lld findings so far\n",
                             t.used, t.episodes, t.findings);
        }
        close(fd[0]);
        int ws = 0;
        waitpid(pid, &ws, 0);
        if (WIFEXITED(ws) && WEXITSTATUS(ws) == 0) break;
        // The child died inside episode last + 1, which wrote its finding.
        ++t.episodes;
        ++t.findings;
        t.used += cfg.episodeLines;
        next = last + 2;
    }
    return t;
}

// -- shrinking a finding

extern "C" char **environ;

struct Replay {
    int status = 0;
    std::string err;
};

// Runs the game on a script in a process of its own (no shell: the options
// come from the file and stay plain arguments).
Replay replay(const std::string &game, const std::vector<std::string> &options,
              const std::vector<std::string> &lines, const std::string &scratch) {
    {
        std::ofstream f(scratch + ".txt");
        for (const auto &l : lines) f << l << "\n";
    }
    std::vector<std::string> args{game};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("--script");
    args.push_back(scratch + ".txt");
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, (scratch + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Replay r;
    if (posix_spawn(&pid, game.c_str(), &fa, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        r.status = -1;
        return r;
    }
    posix_spawn_file_actions_destroy(&fa);
    int ws = 0;
    waitpid(pid, &ws, 0);
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    std::ifstream e(scratch + ".err");
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
}

// What went wrong, in words that stay the same while lines are cut: the
// sanitizer's kind of report and where it struck, or the error a callback
// threw under --strict. Empty when the run went well.
std::string signature(const Replay &r) {
    const std::string &e = r.err;
    auto lineAt = [&](size_t pos) {
        const size_t end = e.find('\n', pos);
        return e.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    };
    if (size_t p = e.find("ERROR: AddressSanitizer: "); p != std::string::npos) {
        std::string kind = lineAt(p + 25);
        kind = kind.substr(0, kind.find(' '));
        std::string where;
        if (size_t f = e.find("#0 ", p); f != std::string::npos) {
            where = lineAt(f);
            if (size_t in = where.find(" in "); in != std::string::npos)
                where = where.substr(in + 4);
        }
        return "asan " + kind + " in " + where;
    }
    if (size_t p = e.find(": runtime error: "); p != std::string::npos) {
        const size_t start = e.rfind('\n', p);
        return "ubsan " + e.substr(start == std::string::npos ? 0 : start + 1,
                                   p - (start == std::string::npos ? 0 : start + 1));
    }
    if (e.find("ERROR: LeakSanitizer") != std::string::npos) return "leak";
    if (r.status == 3) {
        if (size_t p = e.find("ERROR "); p != std::string::npos) return "strict " + lineAt(p);
        return "strict";
    }
    if (r.status == 2) return "";  // a cut script the driver refuses says nothing
    if (r.status != 0) return "status " + std::to_string(r.status);
    return "";
}

// Cuts the lines down (delta debugging: drop ever smaller runs of lines while
// the same report comes back), then writes FILE.min.txt.
int shrink(const std::string &file, const std::string &game) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "monkey: cannot read %s\n", file.c_str());
        return 2;
    }
    std::vector<std::string> header, lines, options;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l[0] == '#') {
            header.push_back(l);
            const std::string tag = "# replay: wordwheel ";
            if (l.rfind(tag, 0) == 0) {
                std::istringstream words(l.substr(tag.size()));
                for (std::string w; words >> w;) {
                    if (w == "--script") break;
                    options.push_back(w);
                }
            }
        } else if (!l.empty()) {
            lines.push_back(l);
        }
    }
    if (options.empty()) {
        std::fprintf(stderr, "monkey: %s has no replay line\n", file.c_str());
        return 2;
    }
    const std::string scratch = file + ".shrinking";
    const std::string want = signature(replay(game, options, lines, scratch));
    if (want.empty()) {
        std::fprintf(stderr, "monkey: %s replays without a report\n", file.c_str());
        return 1;
    }
    std::fprintf(stderr, "monkey: shrinking %zu lines, looking for: %s\n", lines.size(),
                 want.c_str());
    int runs = 1;
    auto same = [&](const std::vector<std::string> &cand) {
        ++runs;
        return signature(replay(game, options, cand, scratch)) == want;
    };
    size_t parts = 2;
    while (lines.size() >= 2) {
        const size_t chunk = (lines.size() + parts - 1) / parts;
        bool cut = false;
        for (size_t start = 0; start < lines.size(); start += chunk) {
            std::vector<std::string> cand(lines.begin(), lines.begin() + static_cast<long>(start));
            cand.insert(cand.end(),
                        lines.begin() + static_cast<long>(std::min(lines.size(), start + chunk)),
                        lines.end());
            if (!cand.empty() && same(cand)) {
                lines = std::move(cand);
                parts = std::max<size_t>(parts - 1, 2);
                cut = true;
                break;
            }
        }
        if (cut) continue;
        if (chunk == 1) break;
        parts = std::min(lines.size(), parts * 2);
    }
    std::remove((scratch + ".txt").c_str());
    std::remove((scratch + ".err").c_str());
    const std::string out = file + ".min.txt";
    std::ofstream f(out);
    for (const auto &h : header) f << h << "\n";
    for (const auto &l : lines) f << l << "\n";
    std::fprintf(stderr, "monkey: %zu lines after %d runs: %s\n", lines.size(), runs, out.c_str());
    for (const auto &l : lines) std::fprintf(stderr, "monkey:   %s\n", l.c_str());
    return 0;
}

bool parseArgs(int argc, char **argv, Config &cfg) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](long long &out) {
            if (i + 1 >= argc) return false;
            char *end = nullptr;
            out = std::strtoll(argv[++i], &end, 10);
            return end && *end == '\0' && out >= 0;
        };
        long long v = 0;
        if (a == "--seed" && value(v)) {
            cfg.seed = static_cast<uint64_t>(v);
        } else if (a == "--events" && value(v) && v > 0) {
            cfg.events = v;
        } else if (a == "--episode-lines" && value(v) && v > 0) {
            cfg.episodeLines = v;
        } else if (a == "--first-episode" && value(v)) {
            cfg.firstEpisode = v;
        } else if (a == "--out" && i + 1 < argc) {
            g_outDir = argv[++i];
        } else if (a == "--shrink" && i + 1 < argc) {
            cfg.shrinkFile = argv[++i];
        } else if (a == "--game" && i + 1 < argc) {
            cfg.game = argv[++i];
        } else if (a == "--print-lines") {
            cfg.printLines = true;
        } else if (a == "--coverage") {
            cfg.coverage = true;
        } else if (a == "--keep-going") {
            cfg.keepGoing = true;
        } else if (a == "--no-leak-check") {
            cfg.leakCheck = false;
        } else {
            std::fprintf(stderr,
                         "usage: monkey [--seed N] [--events N] [--episode-lines N] "
                         "[--first-episode N] [--out DIR] [--keep-going] [--coverage] "
                         "[--print-lines] [--no-leak-check]\n"
                         "       monkey --shrink FILE --game PATH_OF_WORDWHEEL\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    Config cfg;
    if (!parseArgs(argc, argv, cfg)) return 2;
    if (!cfg.shrinkFile.empty()) {
        if (cfg.game.empty()) {
            std::fprintf(stderr, "monkey: --shrink wants --game PATH_OF_WORDWHEEL\n");
            return 2;
        }
        return shrink(cfg.shrinkFile, cfg.game);
    }
    // The game's diagnostics would drown the findings.
    engine::setLogLevel(engine::LogLevel::Error);
#ifdef WW_MONKEY_ASAN
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
    std::fprintf(stderr, "monkey: seed %llu, %lld events, %lld a game\n",
                 static_cast<unsigned long long>(cfg.seed), cfg.events, cfg.episodeLines);
    const auto t0 = std::chrono::steady_clock::now();
    const Totals t = cfg.keepGoing ? runKeepingOn(cfg) : runAll(cfg);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr,
                 "monkey: seed %llu %s: %lld events in %lld games (%lld left by the exit "
                 "dialog), %lld findings, %.1f s\n",
                 static_cast<unsigned long long>(cfg.seed), t.findings ? "found faults" : "passed",
                 t.used, t.episodes, t.ended, t.findings, s);
    for (const auto &[name, n] : g_seen)
        std::fprintf(stderr, "monkey: seen %8lld  %s\n", n, name.c_str());
    if (t.findings) return 1;
    return 0;
}
