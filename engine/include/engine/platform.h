// What differs between the desktop (and phone) build and the browser build,
// in one place. CMake compiles src/platform/desktop/ or src/platform/web/;
// nothing else in the engine or the game asks which one it is.
#pragma once

#include <functional>
#include <optional>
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

// The system clipboard and text entry. Every answer runs on the main thread
// outside any other call: at once on the desktop, between two frames in the
// browser (once the page's clipboard has answered).
// Puts `text` on the clipboard; `done` learns whether it took. The browser
// copies in the frame of the tap that asked (its clipboard wants a gesture).
void copyText(const std::string &text, std::function<void(bool ok)> done);
// The clipboard's text for `got`, or nothing where it may not be read (a
// browser that refuses the page): the caller offers openTextField then.
void readPastedText(std::function<void(std::optional<std::string>)> got);
// Where a text field goes: fractions of the frame, from its top left.
struct FieldBox {
    float left = 0, top = 0, width = 1, height = 1;
};
// A text field of the system's own over the game at `box`, for a keyboard
// the game cannot raise (a phone's browser): it shows `text` and hands each
// change the player makes, whole, to `changed`; `readOnly` shows a text to
// copy by hand. False where there is none (the desktop: SDL's text input).
bool openTextField(const std::string &text, bool readOnly, FieldBox box,
                   std::function<void(const std::string &)> changed);
void closeTextField();
// The game's language as a BCP 47 tag ("en", "zh-Hans", "zh-Hant"), for
// what the browser's page says around the game.
void setLanguage(const std::string &tag);

// A decimal number, the whole text, in the "C" notation; false otherwise.
bool parseDouble(std::string_view text, double &out);

}  // namespace engine::platform
