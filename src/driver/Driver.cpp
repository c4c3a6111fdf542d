/*
 * Runs a text script against the game, one command a line. The run loop reads a line, runLine
 * splits it into words, looks the first one up in a table and checks the argument count before
 * calling the command's function. Input commands queue touches, keys or text on the Director and
 * then step frames, since the frame step is what lets the game act on them; the virtual clock
 * moves with each frame. Query commands write one JSON line to the output. Bad input throws
 * ScriptError, which passes up through runLine and ends the run with a message and an exit status.
 */
#include "driver/Driver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "driver/Dump.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/node_tree.h"
#include "engine/platform.h"
#include "engine/settings_store.h"
#include "engine/text_input.h"

namespace driver {

using engine::Director;
using engine::Vec2;

// Quotes may open in the middle of a word, and the parts join up: ab"c d"e gives the one word abc
// de. There is no escape sign, so a word cannot hold a double quote.
std::vector<std::string> splitWords(const std::string &line) {
    std::vector<std::string> words;
    std::string cur;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                cur += c;
        } else if (c == '"') {
            quoted = true;
            // Set at the opening quote, so that "" counts as a word even though it adds no
            // character.
            inWord = true;
        } else if (c == '#') {
            // This also cuts inside an unquoted word: a#b gives the word a, which is still pushed
            // after the loop.
            break;  // a comment
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quoted) throw ScriptError("unterminated quote");
    if (inWord) words.push_back(cur);
    return words;
}

std::string jsonLine(const nlohmann::json &j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

double numberArg(const Args &a, size_t i, const char *what) {
    if (i >= a.size()) throw ScriptError(std::string("missing ") + what);
    const std::string &s = a[i];
    double v = 0;
    // The finite check refuses infinity and NaN, which would otherwise slip through or upset the
    // range checks and casts of the callers.
    if (!engine::platform::parseDouble(s, v) || !std::isfinite(v))
        throw ScriptError(std::string("not a number for ") + what + ": \"" + s + "\"");
    return v;
}

namespace {

// Stream formatting keeps six significant digits and drops trailing zeros, so limits read as 3600
// or 3.2e+09 in messages, where std::to_string would give 3600.000000.
std::string shortNumber(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

}  // namespace

double numberArg(const Args &a, size_t i, const char *what, double lo, double hi) {
    const double v = numberArg(a, i, what);
    if (v < lo || v > hi)
        throw ScriptError(std::string(what) + " must lie in " + shortNumber(lo) + " to " +
                          shortNumber(hi) + ", got " + a[i]);
    return v;
}

// Goes through the double parser, so 5.0 and 5 both give 5 while 5.5 is refused. The range is
// checked first, which keeps the final cast within what the caller asked for.
long long wholeArg(const Args &a, size_t i, const char *what, long long lo, long long hi) {
    const double v = numberArg(a, i, what, static_cast<double>(lo), static_cast<double>(hi));
    if (v != std::floor(v)) throw ScriptError(std::string(what) + " must be a whole number, got " + a[i]);
    return static_cast<long long>(v);
}

// The built-in commands capture this, so the table is tied to this object: a copied or moved
// Driver would hold functions that still act on the old one.
Driver::Driver(Runtime rt) : rt_(std::move(rt)) { registerEngineCommands(); }

void Driver::registerCommand(const std::string &name, CommandFn fn, size_t minArgs,
                             size_t maxArgs) {
    commands_[name] = Command{std::move(fn), minArgs, maxArgs};
}

bool Driver::hasCommand(const std::string &name) const { return commands_.count(name) > 0; }

// Steps stop as soon as the Director has ended, so a long wait does not run frames on a finished
// game.
void Driver::frames(int n) {
    for (int i = 0; i < n && !Director::getInstance().isEnded(); ++i) {
        // The clock moves before the step, so code that reads the time during a frame sees that
        // frame's time and not the one before.
        if (rt_.clock) rt_.clock->advance(kFrame);
        rt_.stepFrame(kFrame);
    }
}

void Driver::waitSeconds(double s) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(s >= 0 && s <= kMaxWait))
        throw ScriptError("wait wants 0 to " + shortNumber(kMaxWait) + " seconds");
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 0.6 and so 1 frame, and 0.005 s
    // is 0.3 and so none. The limit of 3600 s gives 216000 frames, which fits an int.
    frames(static_cast<int>(std::llround(s * 60.0)));
}

void Driver::down(Vec2 p) {
    Director::getInstance().queueTouch(engine::TouchPhase::Began, p);
    frames(1);
}

void Driver::move(Vec2 p) {
    Director::getInstance().queueTouch(engine::TouchPhase::Moved, p);
    frames(1);
}

void Driver::up(Vec2 p) {
    Director::getInstance().queueTouch(engine::TouchPhase::Ended, p);
    frames(1);
}

// The step count is rounded up so that no move is longer than step: a distance of 50 with step 20
// gives 3 moves, at 1/3, 2/3 and the whole way. Equal points still give one move. The start point
// is not sent, as the finger is expected to be there already.
void Driver::moveAlong(Vec2 from, Vec2 to, float step) {
    float dist = from.distance(to);
    int steps = std::max(1, static_cast<int>(std::ceil(dist / step)));
    for (int i = 1; i <= steps; ++i) {
        // Each point is worked out from the start and not from the last point, so rounding errors
        // do not add up along the way.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * t);
    }
}

engine::NodePtr Driver::resolve(const std::string &path) {
    engine::NodePtr scene = Director::getInstance().getRunningScene();
    if (!scene) throw ScriptError("no running scene");
    std::string missing;
    engine::NodePtr node = engine::findByPath(scene.get(), path, &missing);
    if (node) return node;
    // A failed search that names no missing part means the path itself had an empty name, as in
    // a..b, and that gets its own message.
    if (missing.empty()) throw ScriptError("empty name in path \"" + path + "\"");
    throw ScriptError("no node \"" + missing + "\" in path \"" + path + "\"");
}

// Takes half the content size in the node's own space and converts that point to the world, so the
// node's place in the tree is taken into account.
Vec2 Driver::worldCentre(const engine::Node &node) {
    auto s = node.getContentSize();
    return node.convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// The command's own name is word 0, so x and y are words 1 and 2. The bound applies to both signs
// and is checked before the narrowing to float.
static Vec2 pointArgs(const Args &a) {
    const double m = Driver::kMaxCoordinate;
    return Vec2(static_cast<float>(numberArg(a, 1, "x", -m, m)),
                static_cast<float>(numberArg(a, 2, "y", -m, m)));
}

// A key by its X keysym name (case aside): Return, BackSpace, space, Escape.
static engine::KeyCode keyNamed(const std::string &name) {
    std::string k;
    for (char c : name) k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (k == "return" || k == "enter") return engine::KeyCode::Enter;
    if (k == "backspace") return engine::KeyCode::Backspace;
    if (k == "space") return engine::KeyCode::Space;
    // Escape gives the same key code as the back command, so a script can use either.
    if (k == "escape") return engine::KeyCode::Back;
    throw ScriptError("unknown key " + name + " (Return, BackSpace, space, Escape, ctrl+v)");
}

void Driver::registerEngineCommands() {
    registerCommand(
        "wait",
        [this](const Args &a, std::ostream &) {
            // The range is checked here for a message that names the argument; waitSeconds checks
            // again for callers that come in from C++.
            waitSeconds(numberArg(a, 1, "seconds", 0, kMaxWait));
        },
        1, 1);
    registerCommand(
        "frames",
        [this](const Args &a, std::ostream &) {
            frames(static_cast<int>(
                wholeArg(a, 1, "frame count", 0, static_cast<long long>(kMaxFrames))));
        },
        1, 1);
    registerCommand("down", [this](const Args &a, std::ostream &) { down(pointArgs(a)); }, 2, 2);
    registerCommand("move", [this](const Args &a, std::ostream &) { move(pointArgs(a)); }, 2, 2);
    registerCommand("up", [this](const Args &a, std::ostream &) { up(pointArgs(a)); }, 2, 2);
    registerCommand(
        "tap",
        [this](const Args &a, std::ostream &) {
            // The path is resolved before anything is queued, so a wrong name stops the script
            // without leaving a finger down.
            Vec2 p = worldCentre(*resolve(a[1]));
            auto &d = Director::getInstance();
            d.queueTouch(engine::TouchPhase::Began, p);
            // Press and release go into the same frame, unlike a down line followed by an up line,
            // which takes two.
            d.queueTouch(engine::TouchPhase::Ended, p);
            frames(1);
        },
        1, 1);
    registerCommand(
        "swipe",
        [this](const Args &a, std::ostream &) {
            std::vector<Vec2> pts;
            // All the centres are taken before the press: a wrong name throws with no touch sent,
            // and a node that moves during the swipe is not followed.
            for (size_t i = 1; i < a.size(); ++i) pts.push_back(worldCentre(*resolve(a[i])));
            // With a single node the loop below does nothing, and the swipe is a press and a
            // release at one point over two frames.
            down(pts.front());
            for (size_t i = 1; i < pts.size(); ++i) moveAlong(pts[i - 1], pts[i]);
            up(pts.back());
        },
        1);
    registerCommand(
        "back",
        [this](const Args &, std::ostream &) {
            Director::getInstance().queueKeyReleased(engine::KeyCode::Back);
            frames(1);
        },
        0, 0);
    registerCommand(
        "type",
        [this](const Args &a, std::ostream &) {
            // As a keyboard gives it: a character's text, one a frame; a space
            // is also the Space key. A field taking text gets it, else the
            // screen does.
            auto &d = Director::getInstance();
            for (size_t i = 0; i < a[1].size();) {
                // The first byte of a UTF-8 character tells its length: é starts with 0xC3 and
                // takes 2 bytes, a Chinese character starting with 0xE4 takes 3. If the text ends
                // inside a character, substr stops at the end and the loop finishes.
                size_t n = 1;
                const auto lead = static_cast<unsigned char>(a[1][i]);
                if (lead >= 0xF0)
                    n = 4;
                else if (lead >= 0xE0)
                    n = 3;
                else if (lead >= 0xC0)
                    n = 2;
                d.queueText(a[1].substr(i, n));
                if (a[1][i] == ' ') d.queueKeyReleased(engine::KeyCode::Space);
                frames(1);
                i += n;
            }
        },
        1, 1);
    registerCommand(
        "key",
        [this](const Args &a, std::ostream &) {
            std::string k;
            for (char c : a[1]) k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // As the window does: the clipboard's text goes to a field
            // taking text, and nowhere else.
            if (k == "ctrl+v") {
                if (engine::TextInput::instance().active())
                    Director::getInstance().queueText(engine::TextInput::clipboard());
            } else {
                // Passes the word as it was written, so that an unknown key is reported in the
                // script's own spelling. keyNamed lowers the case again for itself.
                Director::getInstance().queueKeyReleased(keyNamed(a[1]));
            }
            // Runs for ctrl+v as well, even when no field is taking text, so each key line costs
            // exactly one frame.
            frames(1);
        },
        1, 1);
    registerCommand(
        "clock",
        [this](const Args &a, std::ostream &) {
            if (a[1] != "advance") throw ScriptError("clock wants: clock advance S");
            double s = numberArg(a, 2, "seconds", -kMaxClockJump, kMaxClockJump);
            if (!rt_.clock) throw ScriptError("no virtual clock in this run");
            // Only the time jumps here; no frame is run, so the game's next step comes with a
            // later command. A negative number moves the clock back.
            rt_.clock->advance(s);
        },
        2, 2);
    registerCommand(
        "dump",
        [](const Args &a, std::ostream &out) {
            engine::NodePtr n =
                a.size() > 1 ? resolve(a[1]) : Director::getInstance().getRunningScene();
            if (!n) throw ScriptError("no running scene");
            out << jsonLine(dumpNode(*n)) << "\n";
        },
        0, 1);
    registerCommand("store", [](const Args &, std::ostream &out) {
        nlohmann::json j = nlohmann::json::object();
        const auto &store = engine::SettingsStore::instance();
        const auto &unsaved = store.unsavedKeys();
        // The value is one of three kinds; after the integer and the text are ruled out, what is
        // left must be a bool. The kind is printed next to the value so that the text "1" and the
        // number 1 can be told apart.
        for (const auto &[key, value] : store.all()) {
            if (auto *i = std::get_if<int64_t>(&value))
                j[key] = {{"kind", "int"}, {"value", *i}};
            else if (auto *s = std::get_if<std::string>(&value))
                j[key] = {{"kind", "text"}, {"value", *s}};
            else
                j[key] = {{"kind", "bool"}, {"value", std::get<bool>(value)}};
            // A value whose write failed is only in memory until a later put.
            if (unsaved.count(key)) j[key]["saved"] = false;
        }
        out << jsonLine(j) << "\n";
    }, 0, 0);
    // put KEY VALUE [int|text|bool]: a stored value, as a store a test
    // starts from; without a kind, true/false is a bool, a whole number an
    // int and anything else a text.
    registerCommand(
        "put",
        [](const Args &a, std::ostream &) {
            auto &store = engine::SettingsStore::instance();
            const std::string &key = a[1], &value = a[2];
            std::string kind = a.size() > 3 ? a[3] : "";
            long long n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // Whole means that the parser used up the value without overflow: -3 passes, while
            // 12a, +5, an empty value and a number too big for 64 bits do not, and these become
            // texts when no kind is given.
            const bool whole = ec == std::errc() && end == value.data() + value.size();
            if (kind.empty())
                kind = value == "true" || value == "false" ? "bool" : whole ? "int" : "text";
            if (key.empty()) throw ScriptError("put wants a key");
            if (kind == "int") {
                // Reached only with an explicit int kind, since the guess above picks int just for
                // whole numbers.
                if (!whole) throw ScriptError("put: " + value + " is not a whole number");
                store.putInteger(key, n);
            } else if (kind == "bool") {
                if (value != "true" && value != "false")
                    throw ScriptError("put: a bool is true or false, not " + value);
                store.putBool(key, value == "true");
            } else if (kind == "text") {
                store.putString(key, value);
            } else {
                throw ScriptError("put: unknown kind " + kind + " (int, text, bool)");
            }
        },
        2, 3);
    registerCommand("sounds", [](const Args &, std::ostream &out) {
        auto jr = engine::AudioEngine::instance().takeJournal();
        nlohmann::json j;
        j["effects"] = jr.effects;
        // Written as null when the journal holds no music entry, so the key is present in every
        // answer.
        j["music"] = jr.music ? nlohmann::json(*jr.music) : nlohmann::json(nullptr);
        out << jsonLine(j) << "\n";
    }, 0, 0);
    registerCommand(
        "screenshot",
        [this](const Args &a, std::ostream &) {
            // A run without a screenshot function and a failed write give the same error.
            if (!rt_.screenshot || !rt_.screenshot(a[1]))
                throw ScriptError("could not write screenshot \"" + a[1] + "\"");
        },
        1, 1);
    registerCommand(
        "restart",
        [this](const Args &, std::ostream &) {
            if (!rt_.restart) throw ScriptError("restart is not available");
            rt_.restart();
        },
        0, 0);
    // clipboard [TEXT]: sets the clipboard, or prints {"clipboard": its text}.
    registerCommand(
        "clipboard",
        [](const Args &a, std::ostream &out) {
            // Decided by the word count and not by the text, so clipboard "" sets an empty text
            // instead of printing.
            if (a.size() > 1) {
                if (!engine::TextInput::setClipboard(a[1]))
                    throw ScriptError("clipboard: the clipboard refused the text");
                return;
            }
            out << jsonLine(nlohmann::json{{"clipboard", engine::TextInput::clipboard()}}) << "\n";
        },
        0, 1);
    registerCommand("echo", [](const Args &a, std::ostream &out) {
        std::string text;
        // Words are joined by single spaces, so runs of spaces survive only inside quotes.
        for (size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
        out << text << "\n";
    });
}

void Driver::runLine(const std::string &line, std::ostream &out) {
    // Blank lines and lines with only a comment give no words and are skipped without an error.
    auto words = splitWords(line);
    if (words.empty()) return;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) throw ScriptError("unknown command \"" + words[0] + "\"");
    const Command &c = it->second;
    // The command name is not counted, but it stays in the vector handed to the function, so
    // arguments start at index 1.
    const size_t n = words.size() - 1;
    if (n < c.minArgs || n > c.maxArgs) {
        // Gives "1 argument", "2 arguments", "1 or more arguments" or "0 to 1 arguments",
        // depending on the two limits.
        std::string want = c.minArgs == c.maxArgs ? std::to_string(c.minArgs)
                           : c.maxArgs == kAnyArgs ? std::to_string(c.minArgs) + " or more"
                                                   : std::to_string(c.minArgs) + " to " +
                                                         std::to_string(c.maxArgs);
        throw ScriptError(words[0] + " takes " + want + " argument" +
                          (c.maxArgs == 1 && c.minArgs == 1 ? "" : "s") + ", got " +
                          std::to_string(n));
    }
    c.fn(words, out);
}

int Driver::run(std::istream &in, std::ostream &out, std::ostream &err, bool streaming) {
    std::string line;
    int lineNo = 0;
    auto &dir = Director::getInstance();
    // Writes that failed before the script ran (a restart opens a new store).
    const engine::SettingsStore *store = &engine::SettingsStore::instance();
    int failedBefore = store->failedWrites();
    // The end of the game is tested before reading, so once a command has ended it no further line
    // is taken from the input.
    while (!dir.isEnded() && std::getline(in, line)) {
        ++lineNo;
        try {
            runLine(line, out);
            // With strict errors a write the store could not make ends the run.
            if (&engine::SettingsStore::instance() != store) {
                store = &engine::SettingsStore::instance();
                // A store opened during this line gets a baseline of zero, so a write that failed
                // while it was being opened counts against this line.
                failedBefore = 0;
            }
            if (dir.isStrictErrors() && store->failedWrites() > failedBefore) {
                // Output is flushed before the message is written, so that answers from earlier
                // commands come out ahead of the error when both streams go to one place.
                out.flush();
                err << "script line " << lineNo << ": a value could not be written to the store"
                    << std::endl;
                return 3;
            }
        } catch (const ScriptError &e) {
            out.flush();
            err << "script line " << lineNo << ": " << e.what() << std::endl;
            return 2;
        } catch (const std::exception &e) {
            // Exceptions from the engine or a library, not only ScriptError, stop the script with
            // the same status and line number.
            out.flush();
            err << "script line " << lineNo << ": " << e.what() << std::endl;
            return 2;
        }
        if (streaming) out.flush();
    }
    out.flush();
    return dir.isEnded() ? dir.getExitStatus() : 0;
}

}  // namespace driver
