/*
 * Cuts delimited text into fields, reads fields as integers and connects touch callbacks to
 * widgets. Both text splits share one cutting loop and differ in how they treat an empty text or
 * separator. The numeric split passes each field through the strict integer parser, so a bad field
 * leaves an empty slot and the later ones keep their positions. The touch helpers all end in one
 * function that puts four optional callbacks behind a single listener.
 */
#include "util/core.h"

#include <charconv>

#include <engine/log.h>
#include <engine/node_tree.h>

#include "util/AudioUtil.h"

namespace core {

namespace {

// The walk both splits share: each field runs up to the next separator, the
// last one to the end of the text. sep is not empty.
std::vector<std::string> cutAt(std::string_view text, std::string_view sep) {
    // Cutting "a,,b," at "," gives "a", "", "b" and "". After the last separator start equals the
    // text length, where substr is still valid and gives the empty final field.
    std::vector<std::string> out;
    std::string_view::size_type start = 0;
    for (;;) {
        const auto at = text.find(sep, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        // Skipping the whole separator moves the search forward. An empty sep would be found at
        // the same place forever, which is why Split returns before calling this with one.
        start = at + sep.size();
    }
}

}  // namespace

std::vector<std::string> split(std::string_view text, char sep) {
    // The view refers to the local parameter sep, which outlives the call; the returned fields are
    // copies.
    return cutAt(text, std::string_view(&sep, 1));
}

std::vector<std::optional<long long>> splitNumbers(std::string_view text, char sep) {
    std::vector<std::optional<long long>> out;
    for (const auto &field : split(text, sep)) out.push_back(toNumber(field));
    return out;
}

std::optional<std::vector<std::string>> Split(std::string_view text, std::string_view sep) {
    if (text.empty()) return std::nullopt;
    if (sep.empty()) return std::vector<std::string>{std::string(text)};
    return cutAt(text, sep);
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::optional<long long> toNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // "+-5" is not a number; from_chars would not see the plus.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    long long v = 0;
    const auto *first = text.data();
    const auto *last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, v, 10);
    // from_chars stops quietly at the first character it cannot use, so "12a" yields 12 with ptr
    // at the "a"; the end check refuses it. An out-of-range value is reported through ec.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return v;
}

}  // namespace core

engine::NodePtr get_child(engine::Node *node, std::string_view path) {
    return engine::findByPath(node, path);
}

engine::NodePtr get_child(const engine::NodePtr &node, std::string_view path) {
    return get_child(node.get(), path);
}

void set_touch(engine::Node *node, TouchHandler began, TouchHandler moved, TouchHandler ended,
               TouchHandler cancelled) {
    if (node == nullptr) return;
    auto *widget = dynamic_cast<engine::ui::Widget *>(node);
    if (widget == nullptr) {
        engine::logWarn("set_touch: \"" + node->getName() + "\" is not a widget");
        return;
    }
    widget->setTouchEnabled(true);
    widget->addTouchEventListener(
        [began = std::move(began), moved = std::move(moved), ended = std::move(ended),
         cancelled = std::move(cancelled)](engine::ui::Widget *w, engine::ui::TouchEventType t) {
            const TouchHandler *cb = nullptr;
            switch (t) {
                case engine::ui::TouchEventType::Began:
                    cb = &began;
                    break;
                case engine::ui::TouchEventType::Moved:
                    cb = &moved;
                    break;
                case engine::ui::TouchEventType::Ended:
                    cb = &ended;
                    break;
                case engine::ui::TouchEventType::Canceled:
                    cb = &cancelled;
                    break;
            }
            // Calling an empty std::function throws, so an event without a callback is dropped
            // here.
            if (cb != nullptr && *cb) (*cb)(w);
        });
}

void set_touch_end(engine::Node *widget, TouchHandler ended) {
    set_touch(widget, nullptr, nullptr, std::move(ended), nullptr);
}

void set_button(const engine::NodePtr &button, TouchHandler action) {
    // The sound belongs to touch-down, so it plays even when the finger then slides off and the
    // action does not run.
    set_touch(
        button, [](engine::ui::Widget *) { AudioUtil::btnpressEffect(); }, nullptr,
        std::move(action), nullptr);
}
