/*
 * Implements the bridge on one registry shared by the free functions: the installed host, the game
 * functions by name and the callback handles by number. FakeHost records outgoing calls, answers
 * them from its table and remembers the handles passed to each method; its invoke later runs a
 * game function or one of those handles through the registry. The registry has no lock, so its
 * users must keep to one thread at a time.
 */
#include "host/host.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace host {

// No conversion happens in these accessors: a failed call or a value of another kind gives
// nullopt, so callers can fall back with value_or.
std::optional<int64_t> Result::integer() const {
    if (!ok) return std::nullopt;
    if (const auto *v = std::get_if<int64_t>(&value)) return *v;
    return std::nullopt;
}

std::optional<std::string> Result::text() const {
    if (!ok) return std::nullopt;
    if (const auto *v = std::get_if<std::string>(&value)) return *v;
    return std::nullopt;
}

std::optional<bool> Result::boolean() const {
    if (!ok) return std::nullopt;
    if (const auto *v = std::get_if<bool>(&value)) return *v;
    return std::nullopt;
}

namespace {

struct Registry {
    std::shared_ptr<Host> current = std::make_shared<NoHost>();
    std::map<std::string, GameFunction> functions;
    std::map<int, HandleFunction> handles;
    // Starts at 1, so a default Handle, whose id is 0, matches no entry.
    int nextHandle = 1;
};

Registry &registry() {
    // Built on first use, so registering from another file's static initialiser works whatever the
    // order of initialisation.
    static Registry r;
    return r;
}

// The text must be a number from end to end: "-12" gives -12, while "12a", "+5", " 5", an empty
// text and a value beyond 64 bits give nullopt.
std::optional<int64_t> decimal(const std::string &s) {
    int64_t v = 0;
    const char *first = s.data();
    const char *last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(first, last, v, 10);
    if (ec != std::errc() || ptr != last || s.empty()) return std::nullopt;
    return v;
}

// The told answer converted to what the method returns; absent when it
// cannot serve.
std::optional<Value> convert(const nlohmann::json &a, Returns returns) {
    switch (returns) {
        case Returns::Nothing:
            // The answer's content does not matter here; callStatic has already turned null into a
            // failure.
            return Value{};
        case Returns::Integer:
            // Goes by the JSON type, not the amount: 3 is accepted, 3.0 is a floating-point number
            // and is refused.
            if (a.is_number_integer()) return Value(a.get<int64_t>());
            if (a.is_string()) {
                if (auto v = decimal(a.get<std::string>())) return Value(*v);
            }
            return std::nullopt;
        case Returns::Text:
            if (a.is_string()) return Value(a.get<std::string>());
            if (a.is_number()) return Value(a.dump());
            return std::nullopt;
        case Returns::Boolean:
            if (a.is_boolean()) return Value(a.get<bool>());
            // Zero is false and other integers are true; the texts "1" and "0" are not accepted
            // below.
            if (a.is_number_integer()) return Value(a.get<int64_t>() != 0);
            if (a.is_string()) {
                if (a.get<std::string>() == "true") return Value(true);
                if (a.get<std::string>() == "false") return Value(false);
            }
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

nlohmann::json toJson(const Arg &a) {
    return std::visit(
        [](const auto &v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            // Wrapped in an object so that the call record tells handle 7 from the integer 7.
            if constexpr (std::is_same_v<T, Handle>) {
                return nlohmann::json{{"handle", v.id}};
            } else {
                return v;
            }
        },
        a);
}

nlohmann::json toJson(const Value &v) {
    return std::visit(
        [](const auto &x) -> nlohmann::json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else {
                return x;
            }
        },
        v);
}

Result FakeHost::callStatic(const std::string &cls, const std::string &method,
                            const std::vector<Arg> &args, Returns returns) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto &arg : args) {
        a.push_back(toJson(arg));
        // Filed under the method name without its class, and before the answer is looked up, so a
        // call that then fails still leaves its handle for invoke.
        if (const auto *h = std::get_if<Handle>(&arg)) pendingHandles_[method].push_back(*h);
    }
    calls_.push_back({{"class", cls}, {"method", method}, {"args", std::move(a)}});

    // An answer for "Class.method" wins over one for the bare method name, which serves every
    // class.
    auto it = answers_.find(cls + "." + method);
    if (it == answers_.end()) it = answers_.find(method);
    if (it == answers_.end()) {
        if (returns == Returns::Nothing) return {true, {}};
        return {};
    }
    if (it->second.is_null()) return {};
    auto v = convert(it->second, returns);
    if (!v) return {};
    return {true, std::move(*v)};
}

void FakeHost::setAnswer(const std::string &method, nlohmann::json value) {
    answers_[method] = std::move(value);
}

void FakeHost::clearAnswers() { answers_.clear(); }

bool FakeHost::invoke(const std::string &name, const std::optional<nlohmann::json> &arg) {
    // A registered game function takes precedence over pending handles of the same name. Without
    // an argument it gets an empty list, not an empty value.
    if (hasGameFunction(name)) {
        std::vector<Value> args;
        if (arg) {
            if (arg->is_number_integer()) {
                args.emplace_back(arg->get<int64_t>());
            } else if (arg->is_boolean()) {
                args.emplace_back(arg->get<bool>());
            } else if (arg->is_string()) {
                args.emplace_back(arg->get<std::string>());
            } else {
                // Floating-point numbers, arrays, objects and null arrive as their JSON text: 2.5
                // becomes "2.5".
                args.emplace_back(arg->dump());
            }
        }
        return callGameFunction(name, args);
    }
    auto it = pendingHandles_.find(name);
    // Newest first, skipping handles already run or forgotten: with 3 and 5 pending and 5
    // forgotten, 5 is dropped and 3 runs. Each is popped before it runs, because its function may
    // call this host again and change the same list.
    while (it != pendingHandles_.end() && !it->second.empty()) {
        const Handle h = it->second.back();
        it->second.pop_back();
        if (invokeHandle(h)) return true;
    }
    return false;
}

bool FakeHost::canInvoke(const std::string &name) const {
    if (hasGameFunction(name)) return true;
    auto it = pendingHandles_.find(name);
    if (it == pendingHandles_.end()) return false;
    // Checked against the registry, since the list can still hold handles that were run or
    // forgotten elsewhere. Nothing is removed here.
    const auto &live = registry().handles;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const Handle &h) { return live.count(h.id) != 0; });
}

Host &current() { return *registry().current; }

void install(std::shared_ptr<Host> h) {
    // Null installs NoHost, so current() has an object to refer to. The previous host is destroyed
    // here unless someone else owns it, which ends references taken from current().
    registry().current = h ? std::move(h) : std::make_shared<NoHost>();
}

FakeHost *fake() { return dynamic_cast<FakeHost *>(registry().current.get()); }

void registerGameFunction(const std::string &name, GameFunction fn) {
    // A second registration under the same name replaces the first.
    registry().functions[name] = std::move(fn);
}

bool hasGameFunction(const std::string &name) { return registry().functions.count(name) != 0; }

bool callGameFunction(const std::string &name, const std::vector<Value> &args) {
    auto it = registry().functions.find(name);
    if (it == registry().functions.end()) return false;
    // A copy: the function may register or reset functions while it runs.
    GameFunction fn = it->second;
    fn(args);
    return true;
}

Handle makeHandle(HandleFunction fn) {
    auto &r = registry();
    const int id = r.nextHandle++;
    r.handles[id] = std::move(fn);
    return Handle{id};
}

bool invokeHandle(Handle h) {
    auto &r = registry();
    auto it = r.handles.find(h.id);
    if (it == r.handles.end()) return false;
    // Taken out and erased before the call, so a function that invokes its own handle gets false
    // instead of running twice, and it may make handles or reset the registry while it runs.
    HandleFunction fn = std::move(it->second);
    r.handles.erase(it);
    // An empty function is skipped, yet its handle counts as invoked.
    if (fn) fn();
    return true;
}

void forgetHandle(Handle h) { registry().handles.erase(h.id); }

size_t pendingHandleCount() { return registry().handles.size(); }

void reset() {
    auto &r = registry();
    // A FakeHost goes with its answers and call record unless another owner holds it, so pointers
    // from fake() must not be kept across a reset.
    r.current = std::make_shared<NoHost>();
    r.functions.clear();
    // Handle numbers keep counting, so a handle kept from before never
    // reaches a function registered after.
    r.handles.clear();
}

}  // namespace host
