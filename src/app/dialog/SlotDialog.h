// The slot machine: three reels that stop, right to left, on the digits of a
// coin prize drawn by the caller.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "dialog/DialogBase.h"
#include "engine/node.h"

class SlotDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/SlotDialog"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    // Called by the play screen right after it adds the dialog, with a prize
    // of 10 to 150 coins.
    virtual void show(int prize);

    void onCreate() override;

    // The start button: spins the reels, once.
    void spin_touch();
    // The collect button: pays the prize once and closes 1.8 s later.
    void spin_touchend();
    // Counts the coin label up, stops the per-frame update and pops out;
    // only the first call does anything. Closing the machine from outside
    // does the same.
    void hide() { close(); }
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

    static constexpr BoundNode kNodes[] = {
        {"Layer.Panel", NodeKind::Panel},
        {"Layer.Panel.bg"},
        {"Layer.Panel.bg.box"},
        {"Layer.Panel.bg.box.slot_node", NodeKind::Clip},
        {"Layer.Panel.bg.box.btn_spin", NodeKind::Button},
        {"Layer.Panel.bg.box.btn_spin.Text", NodeKind::Text},
        {"Layer.item"},
        {"Layer.item.num", NodeKind::Text},
        // The frame and its twenty lamps.
        {"Layer.Panel.bg.slots_box"},
        {"Layer.Panel.bg.slots_box.point1"},
        {"Layer.Panel.bg.slots_box.point2"},
        {"Layer.Panel.bg.slots_box.point3"},
        {"Layer.Panel.bg.slots_box.point4"},
        {"Layer.Panel.bg.slots_box.point5"},
        {"Layer.Panel.bg.slots_box.point6"},
        {"Layer.Panel.bg.slots_box.point7"},
        {"Layer.Panel.bg.slots_box.point8"},
        {"Layer.Panel.bg.slots_box.point9"},
        {"Layer.Panel.bg.slots_box.point10"},
        {"Layer.Panel.bg.slots_box.point11"},
        {"Layer.Panel.bg.slots_box.point12"},
        {"Layer.Panel.bg.slots_box.point13"},
        {"Layer.Panel.bg.slots_box.point14"},
        {"Layer.Panel.bg.slots_box.point15"},
        {"Layer.Panel.bg.slots_box.point16"},
        {"Layer.Panel.bg.slots_box.point17"},
        {"Layer.Panel.bg.slots_box.point18"},
        {"Layer.Panel.bg.slots_box.point19"},
        {"Layer.Panel.bg.slots_box.point20"},
    };

protected:
    void onClosing() override;
    void onDialogCleanup() override;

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
    // This machine's own nodes (bg is the dialog's box): the class-wide ones
    // belong to the newest machine, which may be another screen's while this
    // one leaves.
    struct Nodes {
        engine::NodeWeak box, slot_node, btn_spin;
    } own_;
};
