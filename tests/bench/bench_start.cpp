// Whole-process start-up: the headless game from launch to its first drawn
// menu frame, with a cold and a warm image cache, side by side with bare SDL
// programs built beside it. Runs are interleaved so every program sees the
// same machine; medians, the ratio to the bare SDL start and the peak
// resident memory (from wait4) are printed.
//
//   build/release/tests/bench/bench_start [--runs N] [--game PATH] [--before PATH]
//                                         [--no-draw]
//
// --before adds another build of the game (e.g. of an older commit) to the
// same interleaved runs. --no-draw times game binaries that have no --draw
// option (their start then ends before drawing).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

struct Sample {
    double ms = 0;
    double peakMb = 0;
};

struct Program {
    std::string label;
    std::vector<std::string> argv;
    bool coldCache = false;  // a fresh, empty image cache for every run
    std::vector<Sample> samples;
};

// Runs argv with the given cache folder; false when it did not exit 0.
bool runOnce(const std::vector<std::string> &argv, const fs::path &cache, Sample &out) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "XDG_CACHE_HOME=", 15) == 0) continue;
        env.emplace_back(*e);
    }
    env.push_back("XDG_CACHE_HOME=" + cache.string());
    env.emplace_back("SDL_VIDEODRIVER=dummy");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    std::vector<char *> av, ev;
    for (auto &a : argv) av.push_back(const_cast<char *>(a.c_str()));
    av.push_back(nullptr);
    for (auto &e : env) ev.push_back(e.data());
    ev.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, av[0], &fa, nullptr, av.data(), ev.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid) return false;
    const auto t1 = std::chrono::steady_clock::now();
    out.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    out.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv) {
    int runs = 21;
    std::string game = WW_BINARY_DIR "/src/wordwheel";
    std::string before;
    bool draw = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--game" && i + 1 < argc)
            game = argv[++i];
        else if (a == "--before" && i + 1 < argc)
            before = argv[++i];
        else if (a == "--no-draw")
            draw = false;
        else {
            std::fprintf(stderr, "usage: bench_start [--runs N] [--game PATH] [--before PATH] [--no-draw]\n");
            return 2;
        }
    }
    const fs::path here = fs::path(argv[0]).parent_path();
    fs::path tmp = fs::temp_directory_path() / ("ww_bench_start_" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    const fs::path script = tmp / "first-frame.txt";
    std::ofstream(script) << "frames 1\n";
    const std::string font = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

    // Each build keeps its own store file across runs, as a player's does:
    // a start opens a saved game rather than making a new one.
    int builds = 0;
    auto argsFor = [&](const std::string &bin) {
        const std::string store = (tmp / ("store-" + std::to_string(builds++) + ".db")).string();
        std::vector<std::string> a{bin,     "--headless", "--script", script.string(),
                                   "--clock", "2026-12-23T10:00:00", "--seed", "1",
                                   "--store", store};
        if (draw) a.insert(a.begin() + 2, "--draw");
        return a;
    };
    const std::vector<std::string> gameArgs = argsFor(game);
    std::vector<Program> programs{
        {"bare SDL (software renderer, one frame)", {(here / "bare_sdl").string()}, false, {}},
        {"bare SDL + SQLite + one label",
         {(here / "bare_sdl_label").string(), font, (tmp / "bare.db").string()},
         false,
         {}},
        {"game, cold image cache", gameArgs, true, {}},
        {"game, warm image cache", gameArgs, false, {}},
    };
    if (!before.empty()) {
        const auto beforeArgs = argsFor(before);
        programs.push_back({"before: game, cold image cache", beforeArgs, true, {}});
        programs.push_back({"before: game, warm image cache", beforeArgs, false, {}});
    }

    const fs::path warm = tmp / "warm-cache";
    Sample prime;
    // One start of each build fills the warm cache and makes its store.
    for (const auto &p : programs) {
        if (p.argv[0] != game && (before.empty() || p.argv[0] != before)) continue;
        if (!runOnce(p.argv, warm, prime)) {
            std::fprintf(stderr, "bench_start: %s did not start\n", p.argv[0].c_str());
            return 1;
        }
    }
    for (int r = 0; r < runs; ++r) {
        for (auto &p : programs) {
            fs::path cache = warm;
            if (p.coldCache) {
                cache = tmp / ("cold-" + std::to_string(r));
                fs::remove_all(cache);
            }
            Sample s;
            if (!runOnce(p.argv, cache, s)) {
                std::fprintf(stderr, "bench_start: %s failed\n", p.label.c_str());
                return 1;
            }
            p.samples.push_back(s);
            if (p.coldCache) fs::remove_all(cache);
        }
    }
    std::vector<double> base;
    for (auto &s : programs[0].samples) base.push_back(s.ms);
    const double bareMs = median(base);
    std::printf("start to first %s frame, %d runs each, medians\n", draw ? "drawn" : "(undrawn)",
                runs);
    std::printf("%-42s %9s %9s %8s %10s %8s\n", "program", "median ms", "min ms", "x bare",
                "peak MB", "worst");
    for (auto &p : programs) {
        std::vector<double> ms, mb;
        for (auto &s : p.samples) {
            ms.push_back(s.ms);
            mb.push_back(s.peakMb);
        }
        const double m = median(ms);
        std::printf("%-42s %9.2f %9.2f %8.2f %10.1f %8.1f\n", p.label.c_str(), m,
                    *std::min_element(ms.begin(), ms.end()), bareMs > 0 ? m / bareMs : 0,
                    median(mb), *std::max_element(mb.begin(), mb.end()));
    }
    fs::remove_all(tmp);
    return 0;
}
