// The desktop (and phone) side of engine/platform.h.
#include <SDL.h>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/platform.h"
#include "errno_text.h"

namespace engine::platform {

bool keepsCacheFiles() { return true; }

// Blocks the caller until step() answers Step::Done; onDone then runs once on the same thread,
// before this returns. An empty onDone is allowed, an empty step is not.
void runFrameLoop(std::function<Step()> step, std::function<void()> onDone) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const Uint64 start = SDL_GetPerformanceCounter();
        const Step s = step();
        if (s == Step::Done) break;
        if (s == Step::Idle) {
            // Nothing moves: wait for the window to come back instead of drawing.
            SDL_WaitEventTimeout(nullptr, 250);
            // Goes straight back to step(), since the wait has already paced this round. The null
            // event pointer leaves the event in SDL's queue for step() to read.
            continue;
        }
        // Without vsync, hold the loop near 60 Hz.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
        const double rest = 1.0 / 60.0 - spent;
        // A frame that took 4 ms leaves about 12.67 ms, and the cast makes that 12. With vsync the
        // time is already used up, so rest is near or below zero and no delay is added.
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    }
    if (onDone) onDone();
}

namespace {

// "module(mangled+0x1f) [0x...]" -> "module(demangled+0x1f) [0x...]".
std::string demangleFrame(const char *frame) {
    std::string s(frame);
    const auto open = s.find('(');
    if (open == std::string::npos) return s;
    // In "app(_Z3foov+0x1f)" the name runs up to the '+', giving "_Z3foov". "app(+0x1f)" has no
    // name, so that frame is returned unchanged.
    auto end = s.find_first_of("+)", open + 1);
    if (end == std::string::npos || end == open + 1) return s;
    const std::string mangled = s.substr(open + 1, end - open - 1);
    int status = 0;
    char *name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    // A name that does not demangle leaves the frame as it was.
    if (status == 0 && name) s.replace(open + 1, mangled.size(), name);
    // With a null buffer, __cxa_demangle allocates the result with malloc, so it is released here;
    // free accepts null.
    std::free(name);
    return s;
}

// The threads behind runInBackground: at most three, started on first use;
// tasks still queued at exit are run before they end.
class Workers {
public:
    // Built on the first call and destroyed at normal exit, where the destructor joins the
    // threads.
    static Workers &get() {
        static Workers w;
        return w;
    }
    void submit(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(m_);
            if (threads_.empty()) {
                // hardware_concurrency() may return 0, so the floor of 2 keeps hw - 1 from
                // wrapping. Reported counts of 0 or 2 give one worker, 4 or more give three.
                const unsigned hw = std::max(2u, std::thread::hardware_concurrency());
                const unsigned n = std::min(3u, hw - 1);
                for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { loop(); });
            }
            queue_.push_back(std::move(task));
        }
        cv_.notify_one();
    }
    // Returns once every task given so far has run.
    void waitIdle() {
        std::unique_lock<std::mutex> lock(m_);
        // An empty queue is not enough, because a task already taken may still be running. A task
        // must not call this itself: it counts in busy_ and would wait for its own end.
        idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        for (auto &t : threads_) t.join();
    }

private:
    Workers() = default;
    void loop() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_);
                cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                // Tests the queue and not stop_, so after the stop signal the workers drain what
                // is left before they return.
                if (queue_.empty()) return;
                task = std::move(queue_.front());
                queue_.pop_front();
                // Raised under the same lock as the pop, so waitIdle cannot see an empty queue and
                // a zero count while this task is still to run.
                ++busy_;
            }
            // Runs without the lock, so other workers can proceed and the task may submit more. An
            // exception leaving it would end the process.
            task();
            {
                std::lock_guard<std::mutex> lock(m_);
                --busy_;
            }
            idle_.notify_all();
        }
    }
    std::mutex m_;
    // cv_ wakes workers for a task or for the stop; idle_ wakes callers of waitIdle.
    std::condition_variable cv_, idle_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    int busy_ = 0;
    bool stop_ = false;
};

}  // namespace

std::string callTrace() {
    void *frames[64];
    const int n = backtrace(frames, 64);
    if (n <= 0) return "(no call trace)\n";
    // Null when memory runs out; the loop then prints raw addresses instead.
    char **symbols = backtrace_symbols(frames, n);
    std::string out;
    // Frame 0 is this function.
    for (int i = 1; i < n; ++i) {
        out += "  #" + std::to_string(i - 1) + " ";
        if (symbols) {
            out += demangleFrame(symbols[i]);
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%p", frames[i]);
            out += buf;
        }
        out += '\n';
    }
    // The strings lie in the same block as the array, so one free releases them all.
    std::free(symbols);
    return out;
}

// handle is a descriptor only when the result is Held, and -1 otherwise. why is set only for
// Unavailable.
StoreLock lockStore(const std::string &fileName, int &handle, std::string &why) {
    handle = -1;
    const std::string lockName = fileName + ".lock";
    int fd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock does not need write access, so an existing lock file that can only be read still
    // serves.
    if (fd < 0) fd = ::open(lockName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "no lock file (" + errnoText(errno) + ")";
        return StoreLock::Unavailable;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of blocking.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        handle = fd;
        return StoreLock::Held;
    }
    // Saved first, because close may overwrite errno.
    const int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) return StoreLock::InUse;
    why = "cannot lock (" + errnoText(err) + ")";
    return StoreLock::Unavailable;
}

void unlockStore(int handle) {
    // Closing the descriptor drops the flock. The lock file itself stays on disk.
    if (handle >= 0) close(handle);
}

void runInBackground(std::function<void()> task) { Workers::get().submit(std::move(task)); }

void waitForBackground() { Workers::get().waitIdle(); }

void storeCommitted() {}

// done is called before this returns, on the caller's thread.
void copyText(const std::string &text, std::function<void(bool ok)> done) {
    const bool ok = SDL_SetClipboardText(text.c_str()) == 0;
    if (!ok) logWarn(std::string("clipboard: cannot set it: ") + SDL_GetError());
    if (done) done(ok);
}

void readPastedText(std::function<void(std::optional<std::string>)> got) {
    char *text = SDL_GetClipboardText();
    // A failed read arrives as an empty string; got is never given nullopt here.
    std::string out = text ? text : "";
    SDL_free(text);
    if (got) got(std::move(out));
}

bool openTextField(const std::string &, bool, FieldBox, std::function<void(const std::string &)>) {
    return false;
}
void closeTextField() {}
void setLanguage(const std::string &) {}

bool parseDouble(std::string_view text, double &out) {
    double v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "1.5" passes, "1.5x" and "" fail, and out then keeps its
    // old value. from_chars ignores the locale, so the decimal sign is always a point.
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
}

}  // namespace engine::platform
