#include "engine/text_input.h"

#include <SDL.h>

#include "engine/log.h"

namespace engine {

namespace {

// The clipboard when SDL's video is not running.
std::string &memoryClipboard() {
    static std::string text;
    return text;
}

bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

TextInput &TextInput::instance() {
    static TextInput input;
    return input;
}

void TextInput::begin(const NodePtr &owner, Field field) {
    owner_ = owner;
    ownerRaw_ = owner.get();
    field_ = std::move(field);
    if (videoUp()) SDL_StartTextInput();
}

void TextInput::end(const Node *owner) {
    if (owner != ownerRaw_) return;
    owner_.reset();
    ownerRaw_ = nullptr;
    field_ = {};
    if (videoUp()) SDL_StopTextInput();
}

bool TextInput::active() const {
    auto owner = owner_.lock();
    return owner && owner->isRunning();
}

bool TextInput::deliverText(const std::string &text) {
    if (!active() || !field_.onText) return false;
    // Held while it runs: the field may close its dialog.
    auto hold = owner_.lock();
    auto fn = field_.onText;
    fn(text);
    return true;
}

bool TextInput::deliverErase() {
    if (!active() || !field_.onErase) return false;
    auto hold = owner_.lock();
    auto fn = field_.onErase;
    fn();
    return true;
}

std::string TextInput::clipboard() {
    if (!videoUp()) return memoryClipboard();
    char *text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

bool TextInput::setClipboard(const std::string &text) {
    if (!videoUp()) {
        memoryClipboard() = text;
        return true;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        logWarn(std::string("clipboard: cannot set it: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
