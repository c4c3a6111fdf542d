// Small helpers of the module Util: the countdown text, the text of a label
// node, the language (UtilLanguage.h), and the plain global helpers for
// direction angles and the host log.
#pragma once

#include <functional>
#include <string>

#include <engine/node.h>

#include "util/UtilLanguage.h"

namespace Util {

// Minutes and seconds, each with a leading "0" below 10, joined by ":";
// minutes are not capped (720 -> "12:00", 6000 -> "100:00"). A negative
// count shows as "00:00".
std::string conertTime(long long seconds);

// Sets the text of a text node (a Label, a Text widget, or any kind a text
// setter was added for). False, and nothing changes, for another kind or no node.
bool setNodeText(engine::Node *node, const std::string &text);
// Teaches setNodeText another text node kind: the setter answers true when
// it handled the node.
void addTextSetter(std::function<bool(engine::Node &, const std::string &)> setter);

}  // namespace Util

// The angle in degrees of the direction (x, y) from the positive x axis,
// clockwise positive (a node's rotation sense with y up): -atan2(y, x) in
// degrees, -180 to 180; 0 for a zero vector.
float GetDegressFromXY(float x, float y);

// A line for the host's log on the phone; elsewhere, or when the host call
// fails, the diagnostics log.
void hostLog(const std::string &text);

// The kind of scene a view asks for; every view asks for a plain scene.
enum class SceneType { Normal = 0 };
