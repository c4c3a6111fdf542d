// Transient messages: the speech bubble used in play and on the menus, and
// a plain dark toast.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <engine/node.h>

namespace ToastSystem {

inline constexpr const char *kBubbleImage = "main/tisi_box.png";
inline constexpr const char *kToastName = "ToastLayer";

// A bubble holding one label per text (font size 30, wrapped at 500
// points), placed at pos when given. Longer than 10 s it stays until its
// owner removes it; otherwise its children fade out from duration - 0.6 s
// and it is removed at duration - 0.3 s. The caller adds it to a parent.
engine::NodePtr creatChatDialog(const std::vector<std::string> &texts, float duration,
                                std::optional<engine::Vec2> pos = std::nullopt);

// Replaces the parent's toast with a new one: a label with a drop shadow on
// a half-dark panel "ToastLayer" (z 999) at pos, or at the centre of the
// parent's size. The label fades out over the duration; the panel goes to
// opacity 250 over the first 70 % and to 0 over the rest, then is removed.
void toast(const engine::NodePtr &parent, const std::string &text, float duration,
           std::optional<engine::Vec2> pos = std::nullopt);

}  // namespace ToastSystem
