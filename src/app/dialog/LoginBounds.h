// The login bonus: the seven days of the cycle, the past ones marked and
// today's lit (day 7 with its own picture); the receive button pays today's
// coins with the coin rain and is the only way out.
#pragma once

#include <memory>
#include <string>

#include "dialog/DialogBase.h"

class LoginBounds : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "BoundsDialog/LoginBounds"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;

    // Shows the days around today's cycle day (1 to 7) and arms the button.
    void initDays(int today);
    using ViewBase::init;
    // Pays the remembered day, counts the screen's coin label, rains coins
    // and closes after a pause.
    void receiveCoin();

    static inline std::weak_ptr<LoginBounds> self_;

    static constexpr BoundNode kNodes[] = {
        {"Layer.Panel", NodeKind::Panel},
        {"Layer.Panel.box"},
        {"Layer.Panel.box.title.Text", NodeKind::Text},
        {"Layer.Panel.box.day1", NodeKind::Image},
        {"Layer.Panel.box.day1.daytext", NodeKind::Text},
        {"Layer.Panel.box.day1.cointext", NodeKind::Text},
        {"Layer.Panel.box.day2", NodeKind::Image},
        {"Layer.Panel.box.day2.daytext", NodeKind::Text},
        {"Layer.Panel.box.day2.cointext", NodeKind::Text},
        {"Layer.Panel.box.day3", NodeKind::Image},
        {"Layer.Panel.box.day3.daytext", NodeKind::Text},
        {"Layer.Panel.box.day3.cointext", NodeKind::Text},
        {"Layer.Panel.box.day4", NodeKind::Image},
        {"Layer.Panel.box.day4.daytext", NodeKind::Text},
        {"Layer.Panel.box.day4.cointext", NodeKind::Text},
        {"Layer.Panel.box.day5", NodeKind::Image},
        {"Layer.Panel.box.day5.daytext", NodeKind::Text},
        {"Layer.Panel.box.day5.cointext", NodeKind::Text},
        {"Layer.Panel.box.day6", NodeKind::Image},
        {"Layer.Panel.box.day6.daytext", NodeKind::Text},
        {"Layer.Panel.box.day6.cointext", NodeKind::Text},
        {"Layer.Panel.box.day7", NodeKind::Image},
        {"Layer.Panel.box.day7.daytext", NodeKind::Text},
        {"Layer.Panel.box.day7.cointext", NodeKind::Text},
        {"Layer.Panel.box.receivebtn", NodeKind::Button},
        {"Layer.Panel.box.receivebtn.Text", NodeKind::Text},
    };

private:
    int day_ = 0;
    bool received_ = false;
};
