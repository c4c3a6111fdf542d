/*
 * Provides the countdown text, one way to set text on different node kinds, the direction angle
 * and the host log line. setNodeText() tries the two built-in kinds first and then the setters
 * added through addTextSetter(), in the order they were added, until one accepts the node.
 */
#include "util/Util.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <engine/label.h>
#include <engine/log.h>
#include <engine/widgets.h>

#include "util/AppUtil.h"

#include <cstdio>

namespace Util {

namespace {

// At least two digits, with a leading zero below 10.
std::string twoDigits(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

std::vector<std::function<bool(engine::Node &, const std::string &)>> &setters() {
    // Created on first use, so a setter can be added during static start-up without depending on
    // initialisation order.
    static std::vector<std::function<bool(engine::Node &, const std::string &)>> s;
    return s;
}

}  // namespace

std::string conertTime(long long seconds) {
    if (seconds < 0) seconds = 0;
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

bool setNodeText(engine::Node *node, const std::string &text) {
    if (node == nullptr) return false;
    if (auto *label = dynamic_cast<engine::Label *>(node)) {
        label->setString(text);
        return true;
    }
    if (auto *t = dynamic_cast<engine::ui::Text *>(node)) {
        t->setString(text);
        return true;
    }
    for (const auto &s : setters()) {
        if (s(*node, text)) return true;
    }
    return false;
}

void addTextSetter(std::function<bool(engine::Node &, const std::string &)> setter) {
    if (setter) setters().push_back(std::move(setter));
}

}  // namespace Util

float GetDegressFromXY(float x, float y) {
    if (x == 0 && y == 0) return 0;
    const double deg =
        -std::atan2(static_cast<double>(y), static_cast<double>(x)) * 180.0 / std::numbers::pi;
    // Negating atan2 gives -0 for a direction along the positive x axis; this turns it into plain
    // 0. With y up, (0, 1) gives -90 and (0, -1) gives 90.
    return deg == 0 ? 0.0f : static_cast<float>(deg);
}

void hostLog(const std::string &text) {
    if (AppUtil::callHost("AppUtil", "scriptToLog", {host::textArg(text)}, host::Returns::Nothing)
            .ok) {
        return;
    }
    engine::logInfo(text);
}
