// The browser side of engine/platform.h. The page (platform/web/*.js) sets
// up the lasting storage and the tab lock before the program starts.
#include <emscripten.h>

#include <deque>
#include <map>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/decimal_text.h"

namespace engine::platform {

bool keepsCacheFiles() { return false; }

namespace {

std::function<Step()> gStep;
std::function<void()> gDone;
bool gFirstFrame = true;

// The page's answers (clipboard, text field), run between frames: a promise
// of the page settles outside the frame, in the middle of nothing.
struct Answer {
    int id;
    bool ok;
    std::string text;
};
std::deque<Answer> gAnswers;
std::map<int, std::function<void(const Answer &)>> gWaiting;
int gNextId = 1;
// Answers with this id are the open text field's changes.
constexpr int kFieldId = 0;
std::function<void(const std::string &)> gFieldChanged;

int waitFor(std::function<void(const Answer &)> fn) {
    const int id = gNextId++;
    gWaiting[id] = std::move(fn);
    return id;
}

void runAnswers() {
    while (!gAnswers.empty()) {
        Answer a = std::move(gAnswers.front());
        gAnswers.pop_front();
        if (a.id == kFieldId) {
            if (auto fn = gFieldChanged) fn(a.text);
            continue;
        }
        auto it = gWaiting.find(a.id);
        if (it == gWaiting.end()) continue;
        auto fn = std::move(it->second);
        gWaiting.erase(it);
        if (fn) fn(a);
    }
}

void tick() {
    runAnswers();
    const Step s = gStep();
    if (s == Step::Frame && gFirstFrame) {
        gFirstFrame = false;
        EM_ASM({ if (Module.wwFirstFrame) Module.wwFirstFrame(); });
    }
    if (s == Step::Frame) EM_ASM({ Module.wwFrames = (Module.wwFrames || 0) + 1; });
    if (s != Step::Done) return;
    emscripten_cancel_main_loop();
    if (gDone) gDone();
    EM_ASM({ if (Module.wwEnded) Module.wwEnded(); });
}

}  // namespace

void runFrameLoop(std::function<Step()> step, std::function<void()> onDone) {
    gStep = std::move(step);
    gDone = std::move(onDone);
    EM_ASM({ Module.wwLoopStarted = true; });
    // At the display's rate; the browser pauses it in a hidden tab. The
    // caller's stack stays as it is (nothing after this call runs).
    emscripten_set_main_loop(tick, 0, 1);
}

std::string callTrace() {
    char buf[8192];
    const int n = emscripten_get_callstack(EM_LOG_C_STACK, buf, sizeof buf);
    return n > 0 ? std::string(buf) : std::string("(no call trace)\n");
}

// One thread: the work is done at once, before the caller goes on.
void runInBackground(std::function<void()> task) { task(); }
void waitForBackground() {}

StoreLock lockStore(const std::string &, int &handle, std::string &why) {
    handle = -1;
    // 0 held, 1 held by another tab, 2 the browser has no locks.
    const int state = EM_ASM_INT({
        if (Module.wwStoreLock === undefined) return 2;
        return Module.wwStoreLock ? 0 : 1;
    });
    if (state == 0) return StoreLock::Held;
    if (state == 1) return StoreLock::InUse;
    why = "the browser cannot lock the store between tabs";
    return StoreLock::Unavailable;
}

void unlockStore(int) {}

void storeCommitted() {
    EM_ASM({ if (Module.wwSyncStore) Module.wwSyncStore(); });
}

bool parseDouble(std::string_view text, double &out) { return parseDoubleStrtod(text, out); }

// SDL's own clipboard here is a text inside SDL: the page's clipboard is
// the browser's (web/page.js). Each returns 0 where the page offers none.
EM_JS(int, ww_ask_copy, (int id, const char *text), {
    if (!Module.wwCopyText) return 0;
    Module.wwCopyText(id, UTF8ToString(text));
    return 1;
});
EM_JS(int, ww_ask_read, (int id), {
    if (!Module.wwReadText) return 0;
    Module.wwReadText(id);
    return 1;
});
EM_JS(int, ww_open_field, (const char *text, int readOnly, float left, float top, float width,
                           float height), {
    if (!Module.wwOpenField) return 0;
    Module.wwOpenField(UTF8ToString(text), readOnly != 0,
                       {left: left, top: top, width: width, height: height});
    return 1;
});
EM_JS(void, ww_close_field, (), {
    if (Module.wwCloseField) Module.wwCloseField();
});
EM_JS(void, ww_set_language, (const char *tag), {
    if (Module.wwSetLanguage) Module.wwSetLanguage(UTF8ToString(tag));
});

void copyText(const std::string &text, std::function<void(bool ok)> done) {
    const int id = waitFor([done = std::move(done)](const Answer &a) {
        if (!a.ok) logWarn("clipboard: the browser refused the text: " + a.text);
        if (done) done(a.ok);
    });
    if (!ww_ask_copy(id, text.c_str())) gAnswers.push_back({id, false, "the page has no clipboard"});
}

void readPastedText(std::function<void(std::optional<std::string>)> got) {
    const int id = waitFor([got = std::move(got)](const Answer &a) {
        if (!a.ok) logInfo("clipboard: the browser does not let the page read it: " + a.text);
        if (got) got(a.ok ? std::optional<std::string>(a.text) : std::nullopt);
    });
    if (!ww_ask_read(id)) gAnswers.push_back({id, false, "the page has no clipboard"});
}

bool openTextField(const std::string &text, bool readOnly, FieldBox box,
                   std::function<void(const std::string &)> changed) {
    const bool shown =
        ww_open_field(text.c_str(), readOnly ? 1 : 0, box.left, box.top, box.width, box.height) != 0;
    gFieldChanged = shown ? std::move(changed) : nullptr;
    return shown;
}

void closeTextField() {
    gFieldChanged = nullptr;
    ww_close_field();
}

void setLanguage(const std::string &tag) { ww_set_language(tag.c_str()); }

}  // namespace engine::platform

// The page's answer to a request of the calls above (text: what it read,
// or why it could not).
extern "C" EMSCRIPTEN_KEEPALIVE void ww_page_answer(int id, int ok, const char *text) {
    engine::platform::gAnswers.push_back({id, ok != 0, text ? text : ""});
}
