/*
 * Builds one chapter cell and refills it, for the same chapter or another. initChapterData sizes
 * the cell from the record, then rewrites the header and, while they show, the level rows, which
 * are cloned on first need and kept afterwards. Each row carries its level number twice: as the
 * play button's tag, read when that button is released, and as its own name, which touchLevel
 * reads to turn the last touch into a level.
 */
#include "entity/Chapter.h"

#include <algorithm>
#include <string>

#include "GameSystem/LevelData.h"
#include "engine/layout_reader.h"
#include "entity/ChapData.h"
#include "util/Util.h"
#include "util/core.h"
#include "views/LevelScene.h"

namespace {

constexpr float kCellWidth = 700;
constexpr int kMaxStars = 3;

}  // namespace

std::shared_ptr<Chapter> Chapter::create(const engine::Node &headerTemplate) {
    auto c = engine::make<Chapter>();
    c->setClippingEnabled(true);
    c->setTouchEnabled(false);
    c->setAnchorPoint({0, 1});
    c->setContentSize(kCellWidth, ChapData::kClosedHeight);
    c->header_ = engine::cloneNode(headerTemplate);
    c->header_->setVisible(true);
    c->addChild(c->header_, 1);
    return c;
}

void Chapter::initChapterData(const ChapData &record, int chapter,
                              const engine::Node &rowTemplate) {
    // Compared before chapIndex_ is overwritten; the refreshes below read the new number from it.
    const bool newChapter = chapter != chapIndex_;
    chapIndex_ = chapter;
    const float h = record.height;
    setContentSize(kCellWidth, h);
    // The anchor is the top-left corner, so y = h puts the cell's bottom edge at 0.
    setPosition(0, h);
    header_->setPosition(kCellWidth / 2, h - kHeaderOffset);
    refreshHeader();

    // A closing chapter has isShow false but is still taller than a closed cell, so its rows stay
    // until the height has shrunk fully.
    const bool showRows = record.isShow || h > ChapData::kClosedHeight;
    if (showRows) {
        if (!rows_) {
            rows_ = engine::Node::create();
            rows_->setName("rows");
            for (int i = 1; i <= LevelData::LevelsPerChapter; ++i) {
                auto row = engine::cloneNode(rowTemplate);
                row->setVisible(true);
                row->setPosition(0, -kRowSpacing * static_cast<float>(i));
                rows_->addChild(row);
                // The play button asks the screen to start the row's level at
                // the button's place on the screen.
                auto play = get_child(row, "playbtn");
                // Captures nothing and reads the tag at release, so the handler stays right when
                // refreshRow gives the row another level.
                set_button(play, [](engine::ui::Widget *w) {
                    LevelScene::playButtonReleased(w->getTag(), w->convertToWorldSpaceAR({0, 0}));
                });
            }
            // Behind the header, which overlaps the first row's top edge.
            addChild(rows_, 0);
        }
        rows_->setPosition(header_->getPosition());
        rows_->setVisible(true);
        refreshRows();
    } else if (rows_) {
        rows_->setVisible(false);
        // Hidden rows still get the new chapter's names and tags; for the same chapter the refresh
        // waits until they show again.
        if (newChapter) refreshRows();
    }
}

void Chapter::refreshHeader() {
    const bool locked = chapIndex_ > LevelScene::openChapter();
    if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(header_))
        img->loadTexture(locked ? "LevelScene/list_chapter_grey.png"
                                : "LevelScene/list_chapter.png");
    Util::setNodeText(get_child(header_, "chapNum").get(), std::to_string(chapIndex_));
    int stars = 0;
    // ChapterData counts from 0; a chapter outside the range shows 0 stars.
    if (chapIndex_ >= 1 && chapIndex_ <= LevelData::ChapterNum)
        stars = LevelData::ChapterData[static_cast<size_t>(chapIndex_ - 1)];
    const int most = kMaxStars * LevelData::LevelsPerChapter;
    Util::setNodeText(get_child(header_, "star").get(),
                      std::to_string(std::clamp(stars, 0, most)) + "/" + std::to_string(most));
    // With five levels to a chapter, chapter 3 begins at 2 * 5 + 1 = 11 and ends at 15.
    const int first = (chapIndex_ - 1) * LevelData::LevelsPerChapter + 1;
    Util::setNodeText(get_child(header_, "levels").get(),
                      "Level " + std::to_string(first) + " - " +
                          std::to_string(first + LevelData::LevelsPerChapter - 1));
}

void Chapter::refreshRows() {
    if (!rows_) return;
    const auto stars = LevelData::getLevelsStars(chapIndex_);
    const auto rows = rows_->getChildren();
    // Rows were added top to bottom, so index 0 is the chapter's first level.
    for (size_t i = 0; i < rows.size() && i < stars.size(); ++i) {
        const int level = (chapIndex_ - 1) * LevelData::LevelsPerChapter + static_cast<int>(i) + 1;
        refreshRow(*rows[i], level, stars[i]);
    }
}

void Chapter::refreshRow(engine::Node &row, int level, int stars) {
    const bool locked = level > Open_level;
    row.setName(std::to_string(level));
    if (auto *img = dynamic_cast<engine::ui::ImageView *>(&row))
        img->loadTexture(locked ? "LevelScene/list_level_grey.png" : "LevelScene/list_level.png");
    Util::setNodeText(get_child(&row, "levelnum").get(), "Level " + std::to_string(level));
    for (int k = 1; k <= kMaxStars; ++k) {
        auto star = get_child(&row, "star" + std::to_string(k));
        if (!star) continue;
        star->setVisible(!locked);
        if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(star))
            img->loadTexture(k <= std::min(stars, kMaxStars) ? "LevelScene/stars_level_yellow.png"
                                                             : "LevelScene/stars_level_grey.png");
    }
    if (auto play = std::dynamic_pointer_cast<engine::ui::Button>(get_child(&row, "playbtn"))) {
        play->setTag(level);
        play->setBright(!locked);
        play->setTouchEnabled(!locked);
    }
}

// Kept in the cell's own coordinates, so the point moves with the cell until touchLevel converts
// it back.
void Chapter::setLastTouch(engine::Vec2 world) { lastTouch_ = convertToNodeSpace(world); }

Chapter::LevelTouch Chapter::touchLevel() const {
    LevelTouch t;
    t.world = convertToWorldSpace(lastTouch_);
    if (!rows_ || !rows_->isVisible()) return t;
    for (const auto &row : rows_->getChildren()) {
        const float y = row->convertToNodeSpace(t.world).y;
        // Rows stand 110 apart and each accepts a band of 80, so a touch in the gap between two
        // bands leaves level at 0.
        if (y < 20 || y > 100) continue;
        if (auto level = core::toNumber(row->getName())) t.level = static_cast<int>(*level);
        break;
    }
    return t;
}
