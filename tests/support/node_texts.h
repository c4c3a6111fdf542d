// The texts shown under a node, for tests that look for a message.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/widgets.h"

namespace nodetexts {

inline std::string textOf(const engine::NodePtr &n) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) return t->getString();
    if (auto l = std::dynamic_pointer_cast<engine::Label>(n)) return l->getString();
    return "";
}

// Every text shown under a node, depth first.
inline void textsUnder(const engine::NodePtr &n, std::vector<std::string> &out) {
    if (!n) return;
    if (auto s = textOf(n); !s.empty()) out.push_back(s);
    for (const auto &c : n->getChildren()) textsUnder(c, out);
}

inline bool hasText(const engine::NodePtr &n, const std::string &text) {
    std::vector<std::string> all;
    textsUnder(n, all);
    return std::find(all.begin(), all.end(), text) != all.end();
}

}  // namespace nodetexts
