// The play screen shared by level mode (GameLevel) and daily mode
// (GameDaily): the answer grid, the plate of letter tiles, the judging, the
// score bar and the two button bars.
//
// The operations its dialogs call (the result dialogs, the jar, the slot
// machine, the in-game settings) are virtual, so that a dialog depends only
// on this header and each mode replaces what differs.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/touch.h"
#include "engine/types.h"
#include "packages/mvc/ViewBase.h"

class LevelWord;
class LineNode;
class Tishi;
class Word;

class MainScene : public ViewBase {
public:
    MainScene(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "MainScene/MainScene"; }

    // The live play screen (either mode) and the coin label dialogs refresh.
    static inline std::weak_ptr<MainScene> self_;
    static inline engine::NodeWeak CoinNum;

    // Lays out the next puzzle on this screen; false (with its own notice)
    // when there is none.
    virtual bool nextLevel();
    // Starts the current puzzle again on this screen; spends no energy.
    virtual void playCurLevelGame();
    // True while the puzzle may be ended early from the settings dialog.
    virtual bool isPassLevel();
    // Ends the puzzle; the result dialog follows after `delay` seconds.
    virtual void gameFinish(double delay);
    // One coin flies from `worldPoint` to the coin counter, which then counts
    // up to the player's coin total.
    virtual void addCoinAction(engine::Vec2 worldPoint);

    // Nodes of the layout the screen and its dialogs use.
    static inline engine::NodeWeak Bg, MenuLayer, WordBgP, WordBg, ScoreLoadBar, Combo, ComboNum;

    // Word points by length (2 to 7 letters; shorter counts as 2, longer as 7).
    static int wordPoints(size_t letters);
    // Stars of a score against its goal: 0 to 3, one per 30 %.
    static int starsFor(long long score, long long goal);

    // -- lifecycle
    void onCreate() override;
    void onEnter() override;
    void onCleanup() override;
    void key_back() override;

    // -- frame (top bar, button bar, fitting)
    void initMenuLayer();
    void initBtn();
    void goShop();
    void resetSize();
    // Places the button bar for the host's banner advert.
    void placeButtonBar();
    bool getBannerAdHeight();

    // -- level start
    // The mode's level start (level mode: the puzzle of cur_level).
    virtual void initLevel() {}
    // The shared part: hint price, score bar, tiles, bubble letters, grid.
    void initLevel(const std::vector<std::string> &letters, const std::vector<std::string> &words);
    // Removes the nodes the other mode uses.
    virtual void initMode() {}
    void initBianData();

    // -- grid
    virtual void initWords(const std::vector<std::string> &words);
    virtual void initWord();
    virtual void wordSort(std::vector<std::shared_ptr<LevelWord>> &rows);
    void resetWordPosition();
    std::vector<std::shared_ptr<LevelWord>> gridRows() const;
    std::shared_ptr<LevelWord> findRow(const std::string &word) const;

    // -- word cards: a tap on a found row opens its card
    void addCardTouch();
    // The word of the found row under a point (world coordinates), else "".
    std::string foundRowAt(engine::Vec2 world) const;
    void openWordCard(const std::string &word);

    // -- plate and tracing
    void createLetter(const std::vector<std::string> &letters);
    void initDrawNode();
    void addTishiWord();
    void addTouchLisition();
    void checkWord(engine::Vec2 platePoint);
    void addLetter(const std::shared_ptr<Word> &tile);
    void removeLetter(const std::shared_ptr<Word> &tile);
    // Lets go of the last letter of the trace (its tile, letter and point).
    void popLastLetter();
    void endWord();
    std::string getCurWord() const;
    void rePutLetters();
    void removeLetters();
    void initData();
    // Slot positions on the plate for a puzzle of n letters (3 to 6).
    static const std::vector<engine::Vec2> &slotsFor(int n);

    // -- typing and tapping: letters chosen by keys or taps wait in the
    // trace (a pending word) until Enter or a tap on the bubble lifts them.
    void addKeyListener();
    // Typed text: each letter takes the next unused tile of that letter;
    // one that is not on the plate shakes the bubble. False when not taken.
    bool typeText(const std::string &text);
    bool onKey(engine::KeyCode key);
    // The last chosen letter of a pending word goes back to the plate.
    void takeBackLetter();
    // Judges a pending word as a lifted finger does.
    void liftWord();
    // Drops a pending word unjudged.
    void dropPendingWord();
    bool hasPendingWord() const { return pendingWord_; }
    void shakeTishi();
    static constexpr int kShakeActionTag = 31;

    // -- judging
    virtual void checEndkWord(int letters) { (void)letters; }
    virtual bool isWordBgWord(const std::string &word, int letters);
    bool isBoundsWord(const std::string &word, int letters);
    void redWord();
    // After a wrong word: a note when it is a real word this puzzle does not
    // use (it stays wrong in every other way).
    void showRealWord(const std::string &word);
    virtual void showRightWord(const std::shared_ptr<LevelWord> &row, int letters, bool feedback);
    void showRepetitionWorld(int textId);
    void addBoundWord(const std::string &word);
    void checkBoundsFull();
    virtual void initBoundsBtn();
    void addParticle();
    void playGuanzi();
    void showCombo();
    virtual void addScore(long long points) { (void)points; }
    void loadbarAction();
    void updateCoinNum();
    virtual void checkGameEnd();
    void moveButterfly(const std::shared_ptr<LevelWord> &row, int step);
    // A chat bubble with the text in the word panel.
    void showMessage(int textId);

    // -- hints
    virtual void tishibtn(engine::Node *button);

    // -- first-play guide
    virtual void addGuide();
    void guideWord();
    void addHandGuide(const std::vector<engine::Vec2> &points);
    virtual void stopGuide();
    // The points the guide's hand has passed, kept apart from the trace's.
    const std::vector<engine::Vec2> &guidePoints() const { return guidePoints_; }

    // Opens a dialog by name as a child of this screen; absent (logged) when
    // no such view class exists yet, so the play goes on.
    ViewPtr openDialog(const std::string &name);
    // Names of the dialogs this screen asked for, oldest first.
    const std::vector<std::string> &requestedViews() const { return requestedViews_; }

    // -- state (public so that the modes, the driver and the tests read it)
    std::vector<std::string> Words;
    long long Score = 0;
    long long GoalScore = 0;
    int comboNum = 0;
    int tishiPrice = -60;
    bool GameIng = false;
    std::set<std::string> Bounds;
    std::set<std::string> curFindBounds;
    std::vector<std::shared_ptr<Word>> Letters;
    int letterCount = 0;
    std::vector<std::shared_ptr<Word>> curLetters;
    std::vector<std::string> curWord;
    std::vector<engine::Vec2> pointArray;
    int guideIdle = 0;
    std::weak_ptr<LevelWord> butterflyWord;

    engine::NodeWeak Letterbg, BtnPanel, BoundsBtn;
    std::weak_ptr<LineNode> line;
    std::weak_ptr<Tishi> tishiWord;
    engine::TexturePtr tishiBrown, tishiRed, tishiBlue, tishiGreen, tishiYellow;
    // The bubble's outcome marks, so that no outcome is told by colour alone.
    engine::TexturePtr markTick, markStar, markRepeat, markCross, markHint;
    // The outcome images of the palette switched on now (the settings call
    // it again when the switch changes).
    void loadOutcomeImages();
    // A word a hint completed shows in the bubble with the hint mark.
    void showHintMark(const std::shared_ptr<LevelWord> &row);

    static constexpr int kGuideTimerTag = 22;
    static constexpr int kScoreTimerTag = 11;

protected:
    engine::TouchListenerPtr touchListener_;
    engine::TouchListenerPtr cardListener_;
    std::string cardTapRow_;
    std::vector<std::string> requestedViews_;
    std::vector<engine::Vec2> guidePoints_;
    bool guidePathComplete_ = false;
    // A finger is down on the plate: the player is not idle.
    bool fingerDown_ = false;
    bool started_ = false;
    engine::KeyListenerPtr keyListener_;
    bool pendingWord_ = false;
    // The touch under way: where it began, whether it went further than a
    // tap, and what the press landed on.
    engine::Vec2 touchStart_;
    bool touchMoved_ = false, pressedNewTile_ = false, pressedLastTile_ = false,
         pressedTishi_ = false;
    static constexpr float kTapSlop = 12;

private:
    bool onTouchBegan(const engine::Touch &t);
    void onTouchMoved(const engine::Touch &t);
    void onTouchEnded(const engine::Touch &t);
    void onTouchCancelled(const engine::Touch &t);
    engine::Vec2 toPlate(engine::Vec2 world) const;
    bool pointOnTishi(engine::Vec2 world) const;
    bool dialogOpen() const;
    void redrawPendingLine();
};
