#include "engine/text_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace engine {

namespace {

// The clipboard when SDL's video is not running.
std::string &memoryClipboard() {
    static std::string text;
    return text;
}

bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The node's content box on the frame, in fractions of it from the top left.
platform::FieldBox boxOnFrame(const Node &area) {
    const Application *app = Application::getInstance();
    if (!app) return {};
    const Viewport vp = app->viewport();
    if (vp.frame.width <= 0 || vp.frame.height <= 0) return {};
    const Size size = area.getContentSize();
    const Vec2 a = area.convertToWorldSpace({0, 0});
    const Vec2 b = area.convertToWorldSpace({size.width, size.height});
    const float left = vp.offsetX + std::min(a.x, b.x) * vp.scale;
    const float top = vp.frame.height - vp.offsetY - std::max(a.y, b.y) * vp.scale;
    return {left / vp.frame.width, top / vp.frame.height,
            std::abs(b.x - a.x) * vp.scale / vp.frame.width,
            std::abs(b.y - a.y) * vp.scale / vp.frame.height};
}

}  // namespace

TextInput &TextInput::instance() {
    static TextInput input;
    return input;
}

void TextInput::begin(const NodePtr &owner, Field field) {
    // The state before the first field, kept while fields follow one another.
    if (!ownerRaw_) wasOn_ = videoUp() && SDL_IsTextInputActive();
    owner_ = owner;
    ownerRaw_ = owner.get();
    field_ = std::move(field);
    if (videoUp()) SDL_StartTextInput();
}

void TextInput::end(const Node *owner) {
    if (!owner || owner != ownerRaw_) return;
    owner_.reset();
    ownerRaw_ = nullptr;
    field_ = {};
    // A window that takes typing for the screen keeps it.
    if (videoUp() && !wasOn_) SDL_StopTextInput();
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

bool TextInput::deliverEnter() {
    if (!active() || !field_.onEnter) return false;
    auto hold = owner_.lock();
    auto fn = field_.onEnter;
    fn();
    return true;
}

void TextInput::copy(const std::string &text, std::function<void(bool ok)> done) {
    if (videoUp()) return platform::copyText(text, std::move(done));
    memoryClipboard() = text;
    if (done) done(true);
}

void TextInput::requestPaste(std::function<void(std::optional<std::string>)> got) {
    if (videoUp()) return platform::readPastedText(std::move(got));
    if (got) got(memoryClipboard());
}

bool TextInput::openField(const NodePtr &owner, const Node &area, const std::string &text,
                          bool readOnly, std::function<void(const std::string &)> changed) {
    if (!videoUp() || !owner) return false;
    if (!platform::openTextField(text, readOnly, boxOnFrame(area), std::move(changed))) return false;
    fieldOwner_ = owner.get();
    return true;
}

void TextInput::closeField(const Node *owner) {
    if (!owner || owner != fieldOwner_) return;
    fieldOwner_ = nullptr;
    platform::closeTextField();
}

// At once where the answer is (the desktop, the driver); the browser's
// answer comes later, so these read as empty or refused there.
std::string TextInput::clipboard() {
    // Shared: a later answer must find it still there.
    auto out = std::make_shared<std::string>();
    requestPaste([out](std::optional<std::string> text) { *out = text.value_or(""); });
    return *out;
}

bool TextInput::setClipboard(const std::string &text) {
    auto ok = std::make_shared<bool>(false);
    copy(text, [ok](bool took) { *ok = took; });
    return *ok;
}

}  // namespace engine
