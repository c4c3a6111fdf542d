// The bonus-word jar: how full it is, the level's bonus words found and
// missing, and emptying a full jar for coins.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialog/DialogBase.h"
#include "engine/types.h"
#include "engine/node.h"

class BoundsDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "BoundsDialog/BoundsDialog"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    // Called by the play screen right after it adds the dialog.
    virtual void initData(int boundsWordNum, const std::vector<std::string> &boundsWords,
                          int levelBoundsCount);

    void onCreate() override;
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

    static constexpr BoundNode kNodes[] = {
        {"Layer.Panel", NodeKind::Panel},
        {"Layer.Panel.bg"},
        {"Layer.Panel.bg.closebtn", NodeKind::Button},
        {"Layer.Panel.bg.helpbtn", NodeKind::Button},
        {"Layer.Panel.bg.coin", NodeKind::Widget},
        {"Layer.Panel.bg.coin.coin", NodeKind::Image},
        {"Layer.Panel.bg.titlenum", NodeKind::Text},
        {"Layer.Panel.bg.titlenum2", NodeKind::Text},
        {"Layer.Panel.bg.loadingbar.LoadingBar", NodeKind::Bar},
        {"Layer.Panel.bg.loadingbar.Text", NodeKind::Text},
        {"Layer.Panel.bg.dialogs_16.Text_1", NodeKind::Text},
        {"Layer.Panel.bg.num_0", NodeKind::Text},
        {"Layer.Panel.bg.wordlist", NodeKind::List},
        {"Layer.Panel.bg.wordlist.wordItem"},
        {"Layer.Panel.bg.wordlist.wordItem.wordNode"},
    };

protected:
    void onDialogCleanup() override;
    PopOut popOutStyle() const override { return {true, true}; }

private:
    void drawBar(long long count, int size);
    void drawWords(const std::vector<std::string> &found, int total);
    void setCollectable(bool on);
    bool isCollectable() const { return collectable_; }
    // A tap on a found word opens its card over the screen.
    void addWordTaps();
    std::string wordAt(engine::Vec2 world) const;

    std::string tapWord_;
    engine::Vec2 tapStart_;

    engine::NodeWeak coin_, wordNode_, wordItem_, wordList_;
    bool collectable_ = false;
};
