// Daily mode on the play screen: the three graded puzzles of a date, played
// one after another to their point goals. The grid starts empty and grows a
// row for every answer word found; each win earns a crown.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "views/MainScene.h"

class GameDaily : public MainScene {
public:
    GameDaily(AppBase *app, std::string name);

    static inline std::weak_ptr<GameDaily> self_;

    // Name of the grade prompt in the word panel.
    static constexpr const char *kPromptName = "TishiNode";

    void onCreate() override;
    void onEnterTransitionFinish() override;
    void onCleanup() override;

    void initMode() override;
    void initLevel() override;
    void initWords(const std::vector<std::string> &words) override;
    void initWord() override;
    void initBoundsBtn() override {}
    void checEndkWord(int letters) override;
    bool isWordBgWord(const std::string &word, int letters) override;
    void showRightWord(const std::shared_ptr<LevelWord> &row, int letters, bool feedback) override;
    void wordSort(std::vector<std::shared_ptr<LevelWord>> &rows) override;
    void checkGameEnd() override;
    void tishibtn(engine::Node *button) override;
    void gameFinish(double delay) override;
    bool nextLevel() override;
    // A daily puzzle is never ended early.
    bool isPassLevel() override { return false; }
    void addGuide() override {}
    void stopGuide() override {}

    // Adds a grid row for the word (removing the grade prompt), revealed
    // when asked to; returns it.
    std::shared_ptr<LevelWord> createWord(const std::string &word, bool shown);

    // The answer words as a set for look-up; Words keeps them as a list in
    // puzzle order, which the hints walk.
    std::set<std::string> WordsSet;

private:
    // Shows Score / GoalScore on the word panel's progress label.
    void showProgress();
};
