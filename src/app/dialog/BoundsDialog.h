// The bonus-word jar: how full it is, the level's bonus words found and
// missing, and emptying a full jar for coins.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "packages/mvc/ViewBase.h"

class BoundsDialog : public ViewBase {
public:
    BoundsDialog(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "BoundsDialog/BoundsDialog"; }

    // Called by the play screen right after it adds the dialog.
    virtual void initData(int boundsWordNum, const std::vector<std::string> &boundsWords,
                          int levelBoundsCount);

    void onCreate() override;
    void onCleanup() override;
    // Pops out, then removes itself.
    void close() override;
    // Hides the jar and shows the help page on bonus words over the play
    // screen; closing the help shows the jar again.
    void help();
    // Empties a full jar: the count falls by the jar's size, coins are paid
    // and fly to the counter, and the jar grows to its next size.
    void getCoin();

    // Coins paid for every word of the size emptied.
    static constexpr int kCoinsPerWord = 10;
    // The size of the jar now (BoundsNum at BoundsNumIndex).
    static int currentSize();

    static std::weak_ptr<BoundsDialog> self_;

private:
    void drawBar(long long count, int size);
    void drawWords(const std::vector<std::string> &found, int total);
    void setCollectable(bool on);
    bool isCollectable() const { return collectable_; }

    engine::NodeWeak panel_, box_, coin_, wordNode_, wordItem_, wordList_;
    bool collectable_ = false;
    bool closing_ = false;
};
