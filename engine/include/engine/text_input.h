// The keyboard's text and the system clipboard. One field at a time takes
// typed text: while a field has it, Backspace erases from that field instead
// of being the phone's back key (Escape still is). Without SDL's video (a
// unit test) the clipboard is a text kept in memory, so copy and paste
// behave the same everywhere. The dialogs copy and paste through copy() and
// requestPaste(), whose answers may come a frame later (the browser's page).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/node.h"

namespace engine {

class TextInput {
public:
    // Typed (or pasted) text for the field; `erase` asks it to drop its
    // last character.
    struct Field {
        std::function<void(const std::string &text)> onText;
        std::function<void()> onErase;
        // Enter: the field's own "done" (none: Enter goes to the screen).
        std::function<void()> onEnter;
    };

    static TextInput &instance();

    // The field of `owner` takes the keyboard's text until end() or until
    // the owner leaves the running tree. Starts SDL's text input (an
    // on-screen keyboard where there is one).
    void begin(const NodePtr &owner, Field field);
    // Stops, when `owner` is the node whose field has the text; SDL's text
    // input goes back to what it was before the field began.
    void end(const Node *owner);
    // True while a field of a running node takes text.
    bool active() const;

    // What the keyboard (or the driver) delivers; false when no field took it.
    bool deliverText(const std::string &text);
    bool deliverErase();
    bool deliverEnter();

    // Puts `text` on the system's clipboard; `done` learns whether it took,
    // at once or between two later frames.
    static void copy(const std::string &text, std::function<void(bool ok)> done);
    // The clipboard's text for `got`, or nothing where the game may not read
    // it (the caller offers openField then).
    static void requestPaste(std::function<void(std::optional<std::string>)> got);
    // Where the game cannot raise a keyboard (a phone's browser), a field of
    // the system's own for `owner`, laid over the box of `area` (the game's
    // own field), showing `text`; each change goes whole to `changed`.
    // Closed by closeField(owner) or when another owner opens it. False
    // where there is none.
    bool openField(const NodePtr &owner, const Node &area, const std::string &text, bool readOnly,
                   std::function<void(const std::string &)> changed);
    void closeField(const Node *owner);
    bool fieldOpen(const Node *owner) const { return owner && owner == fieldOwner_; }

    // The same, answered at once where the answer is at once (the desktop,
    // the driver): "" when the clipboard holds no text or cannot be read.
    static std::string clipboard();
    // False (logged) when the system clipboard refused it (or answers later).
    static bool setClipboard(const std::string &text);

private:
    TextInput() = default;
    NodeWeak owner_;
    const Node *ownerRaw_ = nullptr;
    Field field_;
    // Typing was on before the first field began (the window's own).
    bool wasOn_ = false;
    const Node *fieldOwner_ = nullptr;
};

}  // namespace engine
