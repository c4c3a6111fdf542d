// A letter tile on the plate: a biscuit with one capital letter. Named by
// its letter and tagged with its place in the level's letter list.
#pragma once

#include <memory>
#include <string>

#include "engine/sprite.h"

class Word : public engine::Sprite {
public:
    static std::shared_ptr<Word> create(const std::string &letter);

    // True when the point (plate coordinates) lies strictly inside the
    // image-sized rectangle centred on the tile; the tile's scale is ignored
    // so a tile that pops up does not grab a wider area.
    bool isTouch(engine::Vec2 p) const;

    std::string word;
    bool isSelected = false;
    float width = 0;
    float height = 0;
};
