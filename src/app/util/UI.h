// Animations that many screens and dialogs share: dialog pop-in and
// pop-out, centring, counting labels, scrolling text, frame animations,
// arched and Bezier flights, and a short particle puff. Every animation is an
// action or a timer on the node it animates, so it ends with that node.
#pragma once

#include <optional>
#include <string>

#include <engine/action.h>
#include <engine/node.h>

namespace UI {

// The timer key of a counting label.
inline constexpr const char *kCountTimerKey = "111";

// Centres the node's bounding box on the window (the parent is expected at
// the window origin, unscaled).
void moveCenter(engine::Node &node);
// Places the node at the centre of the panel, in the panel's coordinates.
void movePaneCenter(engine::Node &node, const engine::Node &panel);

// Fades the backdrop (if any) from 100 to 180 over 0.2 s without fading its
// children, sets the box to scale 0.7 and returns the box's elastic scale to
// `scale` over 0.8 s, for the caller to run on the box.
engine::ActionIntervalPtr createDialogShowAction(engine::Node &box, engine::Node *backdrop,
                                                 float scale = 1);
// Fades the backdrop out over 0.2 s and returns the box's back-eased scale
// to 0.5 x base over 0.2 s, for the caller to run before removing the dialog.
engine::ActionIntervalPtr createDialogHideAction(engine::Node &box, engine::Node *backdrop,
                                                 float base = 1);

// Counts the text node from start to end every 0.03 s: steps of 96 while
// more than 100 away, 16 while more than 20 away, then 1; shows the prefix
// (if given) and the value after each tick. With scalePop the label pops
// from 1.3 back to 1 at the end. Equal values leave the label untouched. A
// new count on the same label replaces one still running.
void setNumChangeAction(const engine::NodePtr &label, long long start, long long end,
                        const std::optional<std::string> &prefix, bool scalePop);
// One tick of a count: the value after `v` on the way to `end`.
long long countStep(long long v, long long end);

// When the panel's child "text" is wider than the panel by d, it scrolls
// left by d and back, 30 points a second, with a 1 s rest at each end.
void setMoveText(const engine::NodePtr &panel);

// Images prefix + "1.png" .. prefix + n + ".png", `delay` s each, played once;
// the sprite shows its earlier image again at the end.
engine::ActionIntervalPtr createFrameAction(const std::string &prefix, int n, float delay);
// Runs the frames on `node` (or a new sprite showing the first image): for
// ever, or once and then the node is removed. Returns the node.
engine::NodePtr createFrameAnimate(const std::string &prefix, int n, float delay, bool forever,
                                   engine::NodePtr node = nullptr);

// An arched cubic Bezier move from (startX, startY) to `end` over duration.
engine::ActionIntervalPtr createBezierAction(float startX, float startY, float archHeight,
                                             engine::Vec2 end, float duration);
// A sine-eased Bezier move followed by the node's removal, run on the node.
void getBezierAction(float duration, const engine::BezierConfig &bezier,
                     const engine::NodePtr &node);
// The same flight as an action, not yet run.
engine::ActionIntervalPtr getBezierAction3(float duration, const engine::BezierConfig &bezier,
                                           const engine::NodePtr &node = nullptr);

// The particle effect "Default/defaultParticle.plist" at pos, removed 0.2 s later.
void addParticleHide(const engine::NodePtr &parent, engine::Vec2 pos);

}  // namespace UI
