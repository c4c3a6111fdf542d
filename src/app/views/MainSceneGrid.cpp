// The play screen's answer grid: a row a word, in one or two columns.
#include "views/MainScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GameSystem/LevelData.h"
#include "entity/LevelWord.h"

void MainScene::initWords(const std::vector<std::string> &words) { Words = words; }

// Builds one row for each word and sums the goal score. The last row may carry an extra, only on
// the open level: at level 13 (13 % 5 = 3) the coin flag, at level 14 the butterfly flag. Replayed
// levels get neither.
void MainScene::initWord() {
    const bool open = cur_level == Open_level;
    const bool coinLast = open && cur_level % 5 == 3;
    const bool butterflyLast = open && cur_level % 5 == 4;
    butterflyWord.reset();
    auto grid = WordBg.lock();
    for (size_t i = 0; i < Words.size(); ++i) {
        const bool last = i + 1 == Words.size();
        auto row = LevelWord::create(Words[i], last && coinLast, last && butterflyLast);
        if (last && butterflyLast) butterflyWord = row;
        GoalScore += wordPoints(Words[i].size());
        if (grid) grid->addChild(row);
    }
    resetWordPosition();
}

void MainScene::wordSort(std::vector<std::shared_ptr<LevelWord>> & /*rows*/) {}

std::vector<std::shared_ptr<LevelWord>> MainScene::gridRows() const {
    std::vector<std::shared_ptr<LevelWord>> rows;
    auto grid = WordBg.lock();
    if (!grid) return rows;
    std::vector<engine::NodePtr> kids = grid->getChildren();
    // Children are kept in drawing order; all rows share z 0, so this is the
    // order in which they were added.
    for (const auto &c : kids)
        if (auto r = std::dynamic_pointer_cast<LevelWord>(c)) rows.push_back(r);
    return rows;
}

// Looks the row up by node name, so it relies on each row being named after its word. Null when
// there is no such row or no grid.
std::shared_ptr<LevelWord> MainScene::findRow(const std::string &word) const {
    auto grid = WordBg.lock();
    if (!grid) return nullptr;
    return std::dynamic_pointer_cast<LevelWord>(grid->getChildByName(word));
}

void MainScene::resetWordPosition() {
    auto grid = WordBg.lock();
    if (!grid) return;
    auto rows = gridRows();
    wordSort(rows);
    const size_t n = rows.size();
    // Without rows the height term below would divide by zero, so a fixed scale is used.
    if (n == 0) {
        grid->setScale(1.4f);
        return;
    }
    const bool twoColumns = n > 4;
    // The first column takes the odd row. Five rows give k = 3 and startY = (500 - 450) / 2 = 25,
    // so the first column's y values are 155, 15 and -125, and rows four and five start again at
    // 155.
    const size_t k = twoColumns ? (n + 1) / 2 : n;
    const float startY = (500.0f - 150.0f * static_cast<float>(k)) / 2;
    // Widest row of each column (the second stays 0 with one column).
    float w1 = 0, w2 = 0;
    for (size_t i = 0; i < n; ++i) {
        float &widest = i < k ? w1 : w2;
        widest = std::max(widest, rows[i]->getWordWidth());
    }
    for (size_t i = 0; i < n; ++i) {
        const bool col2 = i >= k;
        const size_t m = col2 ? i - k : i;
        const float y = 180 - startY - 140 * static_cast<float>(m);
        float x;
        if (!twoColumns)
            x = -rows[i]->getWordWidth() / 2;
        else
            x = col2 ? w1 + 40 : 0;
        rows[i]->setPosition(x, y);
    }
    if (!twoColumns) {
        // The smaller of the width and height fits wins. Three rows with w1 = 300 give min(1.76,
        // 0.89) = 0.89; the cap of 1.4 matters for one or two short rows.
        const float s = std::min(600 / (w1 + 40), 400 / (150 * static_cast<float>(n)));
        grid->setScale(std::min(s, 1.4f));
        grid->setPositionX(364);
    } else {
        // No cap is needed here: k is at least 3, so the height term is at most 400 / 450.
        const float s = std::min(600 / (w1 + w2 + 40), 400 / (150 * static_cast<float>(k)));
        grid->setScale(s);
        grid->setPositionX(364 - (w1 + w2 + 40) / 2 * s);
    }
}
