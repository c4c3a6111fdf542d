// The keyboard's text and the system clipboard. One field at a time takes
// typed text: while a field has it, Backspace erases from that field instead
// of being the phone's back key (Escape still is). Without SDL's video (a
// unit test) the clipboard is a text kept in memory, so copy and paste
// behave the same everywhere.
#pragma once

#include <functional>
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
    };

    static TextInput &instance();

    // The field of `owner` takes the keyboard's text until end() or until
    // the owner leaves the running tree. Starts SDL's text input (an
    // on-screen keyboard where there is one).
    void begin(const NodePtr &owner, Field field);
    // Stops, when `owner` is the node whose field has the text.
    void end(const Node *owner);
    // True while a field of a running node takes text.
    bool active() const;

    // What the keyboard (or the driver) delivers; false when no field took it.
    bool deliverText(const std::string &text);
    bool deliverErase();

    // The clipboard's text ("" when it holds none or cannot be read).
    static std::string clipboard();
    // False (logged) when the system clipboard refused it.
    static bool setClipboard(const std::string &text);

private:
    TextInput() = default;
    NodeWeak owner_;
    const Node *ownerRaw_ = nullptr;
    Field field_;
};

}  // namespace engine
