// The browser side of engine/platform.h. The page (platform/web/*.js) sets
// up the lasting storage and the tab lock before the program starts.
#include <emscripten.h>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/decimal_text.h"

namespace engine::platform {

bool keepsCacheFiles() { return false; }

namespace {

std::function<Step()> gStep;
std::function<void()> gDone;
bool gFirstFrame = true;

void tick() {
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

}  // namespace engine::platform
