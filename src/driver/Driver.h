// The headless script driver: one command a line, run against the real game
// on the virtual clock. Commands live in one table; the game registers its
// own (state, trace, content, host, ...) next to the engine-only ones.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace engine {
class VirtualClock;
}

namespace driver {

// A command that cannot run (bad arguments, a path that does not resolve)
// throws this; the script stops with exit status 2.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the driver needs of the running program.
struct Runtime {
    std::function<void(float)> stepFrame;                 // one frame of dt seconds
    std::function<bool(const std::string &)> screenshot;  // write the last frame as PNG
    std::function<void()> restart;                        // end the app, start it again
    engine::VirtualClock *clock = nullptr;                // advanced 1/60 s a frame
};

using Args = std::vector<std::string>;
using CommandFn = std::function<void(const Args &, std::ostream &)>;

class Driver {
public:
    explicit Driver(Runtime rt);

    // Adds or replaces a command taking minArgs to maxArgs words after its
    // name; any other count is a script error naming the command.
    static constexpr size_t kAnyArgs = static_cast<size_t>(-1);
    void registerCommand(const std::string &name, CommandFn fn, size_t minArgs = 0,
                         size_t maxArgs = kAnyArgs);
    bool hasCommand(const std::string &name) const;

    // Runs a script. With streaming on, each line runs as soon as it is read
    // and its output is flushed before the next line is read. Returns the
    // exit status: 0, the game's own status when it ended, 2 for a script
    // error, 3 for an error in a callback under --strict.
    int run(std::istream &in, std::ostream &out, std::ostream &err, bool streaming);
    // Runs one line (no comment or blank handling errors); throws ScriptError.
    void runLine(const std::string &line, std::ostream &out);

    // Frames of exactly 1/60 s.
    void frames(int n);
    void waitSeconds(double s);
    // Finger input at design coordinates of the logical screen, one frame each.
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    // Moves the finger from a to b in steps of at most `step` units, one frame each.
    void moveAlong(engine::Vec2 from, engine::Vec2 to, float step = 20);

    static constexpr float kFrame = 1.0f / 60.0f;
    // Largest arguments: one virtual hour per `wait`, as many frames per
    // `frames`, about a century per `clock advance`, and coordinates far
    // outside any screen.
    static constexpr double kMaxWait = 3600;
    static constexpr double kMaxFrames = kMaxWait * 60;
    static constexpr double kMaxClockJump = 3.2e9;
    static constexpr double kMaxCoordinate = 1e5;

    // The node at a dotted path below the running scene; throws ScriptError.
    static engine::NodePtr resolve(const std::string &path);
    // World centre of a node's content rectangle.
    static engine::Vec2 worldCentre(const engine::Node &node);

private:
    void registerEngineCommands();
    Runtime rt_;
    struct Command {
        CommandFn fn;
        size_t minArgs = 0, maxArgs = kAnyArgs;
    };
    std::map<std::string, Command> commands_;
};

// Words of a line; a double-quoted word may hold spaces, and a "#" outside
// quotes starts a comment that runs to the end of the line.
std::vector<std::string> splitWords(const std::string &line);
// One JSON answer line; texts that are not UTF-8 are shown with
// replacement characters rather than failing the command.
std::string jsonLine(const nlohmann::json &j);
// Parses a number argument or throws ScriptError naming it. The second form
// also wants it within lo..hi.
double numberArg(const Args &a, size_t i, const char *what);
double numberArg(const Args &a, size_t i, const char *what, double lo, double hi);
// A whole number within lo..hi, or a ScriptError naming it.
long long wholeArg(const Args &a, size_t i, const char *what, long long lo, long long hi);

}  // namespace driver
