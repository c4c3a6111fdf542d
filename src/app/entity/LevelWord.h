// One row of the answer grid: a box per letter of the word, each holding
// its hidden biscuit, optionally a coin mark, and on one row of some levels
// the butterfly that hops along it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"

class LevelWord : public engine::Node {
public:
    static constexpr float kBoxPitch = 125;
    static constexpr int kButterflyBonus = 150;
    static constexpr int kLetterTag = 1;
    static constexpr int kCoinTag = 2;

    // A row for the word; a coin row draws its reward at random.
    static std::shared_ptr<LevelWord> create(const std::string &word, bool coinRow,
                                             bool butterflyRow);

    float getWordWidth() const { return kBoxPitch * static_cast<float>(Len); }
    // Reveals every letter; returns the coins to pay and whether the
    // butterfly was still on the row (it is taken off and paid for).
    std::pair<int, bool> setShow();
    // One hop of the butterfly by `step` boxes; past the end it flies away.
    void moveButterfly(int step);
    // Uncovers the next letter half-transparent: true when that completed
    // the row, false when letters remain, absent when none was left.
    std::optional<bool> tishiLetter(int unused = 0);

    bool hasButterfly() const { return butterfly_ != nullptr; }
    engine::NodePtr getButterfly() const { return butterfly_; }

    std::string Word;
    int Len = 0;
    bool isShow = false;
    int tishiIndex = 1;
    int butterflyIndex = 0;
    int coinNum = 0;
    std::vector<std::shared_ptr<engine::Sprite>> Letters;

private:
    void initWithWord(const std::string &word, bool coinRow, bool butterflyRow);
    engine::NodePtr butterfly_;
};
