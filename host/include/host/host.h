// The bridge between the game and the host application of the phone.
//
// Outgoing: static host methods named by class and method, with integer,
// text, boolean and callback-handle arguments; each call reports success and,
// where the method has one, a result. Incoming: game functions the host
// invokes by name, and callback handles (a game function handed to the host
// as a number, invoked at most once).
//
// Three hosts: NoHost (the desktop: every call fails, so the game uses its
// defaults), FakeHost (scriptable, for tests and the headless driver) and,
// on the phone, the platform's own bridge.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

// A game function handed to the host as a number.
struct Handle {
    int id = 0;
    bool operator==(const Handle &) const = default;
};

// An argument of a host method.
using Arg = std::variant<int64_t, std::string, bool, Handle>;
inline Arg textArg(std::string s) { return Arg(std::in_place_type<std::string>, std::move(s)); }
inline Arg intArg(int64_t v) { return Arg(std::in_place_type<int64_t>, v); }
inline Arg boolArg(bool v) { return Arg(std::in_place_type<bool>, v); }

// What a host method gives back.
enum class Returns { Nothing, Integer, Text, Boolean };
using Value = std::variant<std::monostate, int64_t, std::string, bool>;

struct Result {
    bool ok = false;
    Value value;
    std::optional<int64_t> integer() const;
    std::optional<std::string> text() const;
    std::optional<bool> boolean() const;
};

class Host {
public:
    virtual ~Host() = default;
    virtual Result callStatic(const std::string &cls, const std::string &method,
                              const std::vector<Arg> &args, Returns returns) = 0;
};

// The desktop: there is no host, every call fails.
class NoHost : public Host {
public:
    Result callStatic(const std::string &, const std::string &, const std::vector<Arg> &,
                      Returns) override {
        return {};
    }
};

// Records every call and answers what it was told, per method.
//
// Answers are JSON values: a number, a text, a boolean, or null (the call
// fails). A method without an answer succeeds when it returns nothing and
// fails when it should return something. An answer of the wrong kind fails
// the call, except that a number or a decimal text serves as an integer,
// "true"/"false" or a number serves as a boolean, and a number serves as a
// text.
class FakeHost : public Host {
public:
    Result callStatic(const std::string &cls, const std::string &method,
                      const std::vector<Arg> &args, Returns returns) override;

    // The answer to `method` ("method" or "Class.method") from now on.
    void setAnswer(const std::string &method, nlohmann::json value);
    void clearAnswers();

    // Every call so far: [{"class","method","args":[...]}, ...]; a handle is
    // shown as {"handle": id}. Texts are kept as the game gave them, so print
    // with nlohmann::json::error_handler_t::replace (they need not be UTF-8).
    const nlohmann::json &calls() const { return calls_; }
    void clearCalls() { calls_ = nlohmann::json::array(); }

    // Invokes the game function of that name with the argument, if any.
    // Failing that, a name of a host method that was handed a callback
    // handle (say "showInterstitialAdvRun") invokes the last such handle
    // not yet invoked. False when neither exists.
    bool invoke(const std::string &name, const std::optional<nlohmann::json> &arg);
    // Whether invoke(name, ...) would find something to call.
    bool canInvoke(const std::string &name) const;

private:
    nlohmann::json calls_ = nlohmann::json::array();
    std::map<std::string, nlohmann::json> answers_;
    std::map<std::string, std::vector<Handle>> pendingHandles_;
};

// The host the game talks to; NoHost until one is installed.
Host &current();
void install(std::shared_ptr<Host> h);
// The installed host when it is the fake one, else null.
FakeHost *fake();

// -- game functions the host may call by name
using GameFunction = std::function<void(const std::vector<Value> &)>;
void registerGameFunction(const std::string &name, GameFunction fn);
// False when no function of that name is registered.
bool callGameFunction(const std::string &name, const std::vector<Value> &args);
bool hasGameFunction(const std::string &name);

// -- callback handles
using HandleFunction = std::function<void()>;
Handle makeHandle(HandleFunction fn);
// Runs the handle's function and forgets it; false for an unknown or
// already invoked handle.
bool invokeHandle(Handle h);
// Drops a handle that will never be invoked (the host did not take it).
void forgetHandle(Handle h);
size_t pendingHandleCount();

// Back to the state at start: NoHost, no game functions, no handles.
void reset();

// A value as JSON (for logs and the call record).
nlohmann::json toJson(const Arg &a);
nlohmann::json toJson(const Value &v);

}  // namespace host
