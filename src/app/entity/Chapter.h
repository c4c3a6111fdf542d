// One cell of the chapter list: a clipping panel as tall as its chapter's
// record, holding a copy of the chapter header and, once the chapter has been
// opened, its five level rows. The panel hangs from its top-left corner, so
// an opening chapter grows downwards and the header stays put.
#pragma once

#include <memory>

#include "engine/node.h"
#include "engine/types.h"
#include "engine/widgets.h"

class ChapData;

class Chapter : public engine::ui::Panel {
public:
    // The header copy is made from `headerTemplate` (the layout's "chapbg").
    static std::shared_ptr<Chapter> create(const engine::Node &headerTemplate);
    std::string typeName() const override { return "Chapter"; }

    // Distance of the header's centre below the cell's top edge, and of the
    // level rows from one another.
    static constexpr float kHeaderOffset = 80;
    static constexpr float kRowSpacing = 110;
    // In an open cell, touches below this height (cell coordinates) are on
    // the rows; the header takes the rest.
    static constexpr float kRowsTop = 540;

    // Fits the cell to the record and refreshes the header and the rows
    // (rows are made from `rowTemplate` the first time they show).
    void initChapterData(const ChapData &record, int chapter, const engine::Node &rowTemplate);

    int getChapter() const { return chapIndex_; }
    // Remembers where a touch on the cell ended (given in world coordinates).
    void setLastTouch(engine::Vec2 world);
    engine::Vec2 getLastTouch() const { return lastTouch_; }

    // The level of the row under the last touch (0 when the touch was
    // between rows or on none) and the touch point in world coordinates.
    struct LevelTouch {
        int level = 0;
        engine::Vec2 world;
    };
    LevelTouch touchLevel() const;

    // The node holding the five rows (null until the rows were first shown).
    engine::NodePtr getRows() const { return rows_; }
    engine::NodePtr getHeader() const { return header_; }

private:
    void refreshHeader();
    void refreshRows();
    static void refreshRow(engine::Node &row, int level, int stars);

    int chapIndex_ = 0;
    engine::NodePtr header_;
    engine::NodePtr rows_;
    engine::Vec2 lastTouch_;
};
