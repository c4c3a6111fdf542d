// The tracing frame both frame benchmarks time: level 106 (six letters,
// eight words) with the first visit's help closed, the finger down on the
// first tile and slid over the second and third. Gives the second and third
// tiles' points, for sliding between them, or nothing when the screen is not
// what is to be timed (the help still up, another plate, the bubble not
// spelling the three tiles).
#pragma once

#include <optional>
#include <utility>

#include "dialog/HelpDialog.h"
#include "driver/Driver.h"
#include "driver/Runner.h"
#include "entity/Tishi.h"
#include "entity/Word.h"
#include "views/MainScene.h"

inline std::optional<std::pair<engine::Vec2, engine::Vec2>> startTracingLevel106(
    driver::Session &s) {
    s.run("frames 2\nlevel 106\nwait 2\n");
    // A fresh store shows the first visit's help over the plate.
    if (!HelpDialog::self_.expired()) s.run("back\nwait 1\n");
    if (!HelpDialog::self_.expired()) return std::nullopt;
    auto screen = MainScene::self_.lock();
    if (!screen || screen->Letters.size() != 6 || screen->Words.size() != 8) return std::nullopt;
    auto plate = screen->Letterbg.lock();
    auto at = [&](size_t i) {
        return plate->convertToWorldSpace(screen->Letters[i]->getPosition());
    };
    auto &d = s.driver();
    d.down(at(0));
    d.move(at(1));
    d.move(at(2));
    // The bubble spells the three tiles under the finger.
    auto bubble = screen->tishiWord.lock();
    int shown = 0;
    if (bubble)
        for (auto &ch : bubble->getChildren()) shown += ch->isVisible() ? 1 : 0;
    if (!bubble || !bubble->isVisibleInTree() || shown != 3) return std::nullopt;
    return std::make_pair(at(1), at(2));
}
