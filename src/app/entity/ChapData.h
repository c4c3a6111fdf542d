// What the chapter list remembers about one chapter while the list lives:
// its number, the height its cell has now, and whether it is open (or
// opening). The height moves towards its goal one step at a time, so an
// opening or closing chapter grows or shrinks over a few frames.
#pragma once

#include "data/Constants.h"

class ChapData {
public:
    // Height of a closed cell and of an open one.
    static constexpr float kClosedHeight = Item_height;
    static constexpr float kOpenHeight = Item_Openheight;
    // How far the height moves per step.
    static constexpr float kStep = 100;

    explicit ChapData(int chapter, bool open = false);

    int chapIndex;
    float height;
    bool isShow;

    float goal() const { return isShow ? kOpenHeight : kClosedHeight; }
    bool isFullyOpen() const { return height >= kOpenHeight; }
    // Moves the height one step towards the goal without passing it;
    // answers the change (0 once it is there).
    float update();
};
