// The slot machine: three reels that stop, right to left, on the digits of a
// coin prize drawn by the caller.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/node.h"
#include "packages/mvc/ViewBase.h"

class SlotDialog : public ViewBase {
public:
    SlotDialog(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/SlotDialog"; }

    // Called by the play screen right after it adds the dialog, with a prize
    // of 10 to 150 coins.
    virtual void show(int prize);

    void onCreate() override;
    void onCleanup() override;

    // The start button: spins the reels, once.
    void spin_touch();
    // The collect button: pays the prize once and closes 1.8 s later.
    void spin_touchend();
    // Counts the coin label up, stops the per-frame update and pops out;
    // only the first call does anything.
    void hide();
    // A machine closed from outside closes as hide does.
    void close() override { hide(); }
    // The per-frame update while the machine is up.
    void scheduleSlot(float dt);

    // The prize handed to show.
    int prize() const { return prizeCoins_; }
    // The prize as three digits with leading zeros ("010", "150").
    static std::string prizeText(int prize);
    // The digit each item of a reel shows, by item tag 0 to 9.
    static constexpr std::array<int, 10> kStrip{7, 6, 5, 4, 3, 2, 1, 0, 9, 8};
    // Timer key of the per-frame update.
    static constexpr const char *kUpdateKey = "scheduleSlot";

    enum class Lamps { Idle, Spinning, Winning };

    static inline std::weak_ptr<SlotDialog> self_;
    static inline engine::NodeWeak bg;
    static inline engine::NodeWeak box;
    static inline engine::NodeWeak slot_node;
    static inline engine::NodeWeak btn_spin;

private:
    void setLamps(Lamps pattern);
    void coinBurst();
    void reelStopped(int reel);

    std::string prize_ = "000";
    int prizeCoins_ = 0;
    bool started_ = false;
    // Number of the next reel to stop, minus one: 2 first (the right reel),
    // -1 once all three are stopping.
    int stopIndex_ = 2;
    float spinTime_ = 0;
    float pauseTime_ = 0;
    int spinSound_ = -1;
    bool collected_ = false;
    bool hiding_ = false;
    // This machine's own nodes: the class-wide ones belong to the newest
    // machine, which may be another screen's while this one leaves.
    struct Nodes {
        engine::NodeWeak bg, box, slot_node, btn_spin;
    } own_;
};
