// Small stateless helpers used everywhere: cutting delimited text (every
// saved record and every puzzle list is such text), finding a node of a
// layout by its dotted path, and wiring touch handlers to buttons.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <engine/node.h>
#include <engine/widgets.h>

namespace core {

// Cuts text at every occurrence of sep. Two separators in a row give an
// empty field between them, a trailing separator gives a final empty field,
// an empty text gives one empty field, and a text without sep gives itself.
std::vector<std::string> split(std::string_view text, char sep);

// The as-numbers form of split: each field converted with toNumber; a field
// that does not convert (an empty one included) is absent in the list.
std::vector<std::optional<long long>> splitNumbers(std::string_view text, char sep);
// split with the as-numbers flag, for callers that spell it that way.
inline std::vector<std::optional<long long>> split(std::string_view text, char sep,
                                                   bool /*asNumbers*/) {
    return splitNumbers(text, sep);
}

// Absent for an empty text; otherwise the fields of text cut at the whole
// separator sep (which may be several characters long). Empty and trailing
// fields as in split. An empty separator cuts nothing: one field, the text.
std::optional<std::vector<std::string>> Split(std::string_view text, std::string_view sep);

// A decimal integer with an optional sign; blanks around it are ignored.
// Absent for anything else: empty or blank text, other characters, a
// fraction, or a value outside the range of long long.
std::optional<long long> toNumber(std::string_view text);

}  // namespace core

// The node at the end of a path of child names separated by "." (or "\"),
// starting below node; absent when node is absent or any step finds no child
// of that name. No child is addressed by an empty name, so an empty path or
// an empty step ("a..b") gives absent.
engine::NodePtr get_child(const engine::NodePtr &node, std::string_view path);
engine::NodePtr get_child(engine::Node *node, std::string_view path);

template <class T>
std::shared_ptr<T> get_child(const engine::NodePtr &node, std::string_view path) {
    return std::dynamic_pointer_cast<T>(get_child(node, path));
}

// A callback of the touch helpers: gets the widget that was touched.
using TouchHandler = std::function<void(engine::ui::Widget *)>;

// Makes the widget touchable and gives it one touch handler (replacing any
// earlier one) that calls began when the finger goes down on it, moved,
// ended when the finger is lifted over it, and cancelled when it is lifted
// elsewhere; each only when given. Nothing happens for an absent node or a
// node that is not a widget (the latter is logged).
void set_touch(engine::Node *widget, TouchHandler began, TouchHandler moved = nullptr,
               TouchHandler ended = nullptr, TouchHandler cancelled = nullptr);
inline void set_touch(const engine::NodePtr &widget, TouchHandler began,
                      TouchHandler moved = nullptr, TouchHandler ended = nullptr,
                      TouchHandler cancelled = nullptr) {
    set_touch(widget.get(), std::move(began), std::move(moved), std::move(ended),
              std::move(cancelled));
}
// A handler that reacts to the ended event only.
void set_touch_end(engine::Node *widget, TouchHandler ended);
inline void set_touch_end(const engine::NodePtr &widget, TouchHandler ended) {
    set_touch_end(widget.get(), std::move(ended));
}
// The usual button: the click sound on touch-down, the action when lifted
// over it.
void set_button(const engine::NodePtr &button, TouchHandler action);
