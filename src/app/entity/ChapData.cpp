/*
 * Steps a chapter cell's height towards its open or closed goal.
 */
#include "entity/ChapData.h"

#include <algorithm>

ChapData::ChapData(int chapter, bool open)
    : chapIndex(chapter), height(open ? kOpenHeight : kClosedHeight), isShow(open) {}

float ChapData::update() {
    const float before = height;
    const float target = goal();
    if (height < target)
        height = std::min(target, height + kStep);
    else if (height > target)
        height = std::max(target, height - kStep);
    // Negative while closing; a last gap of 30 moves 30.
    return height - before;
}
