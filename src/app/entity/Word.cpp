/*
 * Builds a tile whose name, word and image all come from one letter, and hit-tests points against
 * the image size stored at creation, around the current position.
 */
#include "entity/Word.h"

#include <cmath>

#include "engine/node.h"

std::shared_ptr<Word> Word::create(const std::string &letter) {
    auto w = engine::make<Word>();
    w->word = letter;
    w->setName(letter);
    w->setTexture("words/biscuit_" + letter + ".png");
    const engine::Size s = w->getContentSize();
    w->width = s.width;
    w->height = s.height;
    return w;
}

bool Word::isTouch(engine::Vec2 p) const {
    const engine::Vec2 c = getPosition();
    return std::fabs(p.x - c.x) < width / 2 && std::fabs(p.y - c.y) < height / 2;
}
