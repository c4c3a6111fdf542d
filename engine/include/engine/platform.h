// What differs between the desktop (and phone) build and the browser build,
// in one place. CMake compiles src/platform/desktop/ or src/platform/web/;
// nothing else in the engine or the game asks which one it is.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::platform {

// One turn of the frame loop: a frame was stepped, nothing moves (the game
// is in the background), or the game has ended.
enum class Step { Frame, Idle, Done };
// Calls `step` until it returns Done. The desktop loops here, held near
// 60 Hz, and waits for events while Idle. The browser calls `step` once per
// display frame and this call never returns: `onDone` runs once the game has
// ended instead of the code after the call.
void runFrameLoop(std::function<Step()> step, std::function<void()> onDone);

// The calling thread's call trace, one frame a line, for error reports.
std::string callTrace();

// False where files written now are gone at the next start (the browser's
// memory file system): a cache of derived files would only cost memory.
bool keepsCacheFiles();

// Runs `task` off the main thread where there are threads, else at once.
void runInBackground(std::function<void()> task);
// Returns once every task given to runInBackground has run.
void waitForBackground();

// The exclusive hold on the settings file `fileName` that keeps a second
// copy of the game off it: Held (`handle` is released by unlockStore),
// InUse, or Unavailable with `why` (no way to hold it here: the store goes
// on unlocked, as it would on a read-only folder).
enum class StoreLock { Held, InUse, Unavailable };
StoreLock lockStore(const std::string &fileName, int &handle, std::string &why);
void unlockStore(int handle);
// The settings file has just taken a commit: the browser copies it to its
// lasting storage now; the desktop's file is already there.
void storeCommitted();

// A decimal number, the whole text, in the "C" notation; false otherwise.
bool parseDouble(std::string_view text, double &out);

}  // namespace engine::platform
