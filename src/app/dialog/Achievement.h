// The achievement list of the main menu: the 25 rows with rewards waiting
// first, then the open ones, then those received, in an order fixed while
// the list is open. A waiting reward is received in place; an open
// achievement's button leads to the mode that advances it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/dbs_Achievement.h"
#include "dialog/DialogBase.h"
#include "engine/node.h"

class Achievement : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Achievement/Achievement"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;

    // The rows in list order: waiting, open, received, each in table order.
    static std::vector<int> listOrder();
    // Pays the waiting reward of row `id` and turns its button into the
    // check mark; the coins and the state are saved together.
    void received(int id, const engine::NodePtr &button);
    // Closes the list and starts the mode that advances achievements of
    // the given kind.
    void goPlay(int type);

    const std::vector<int> &achiList() const { return achiList_; }

    static inline std::weak_ptr<Achievement> self_;
    static inline engine::NodeWeak list;

    static constexpr BoundNode kNodes[] = {
        {"Layer.Panel", NodeKind::Panel},
        {"Layer.Panel.bg", NodeKind::Image},
        {"Layer.Panel.bg.closebtn", NodeKind::Button},
        {"Layer.Panel.bg.title.Text", NodeKind::Text},
        {"Layer.Panel.achi", NodeKind::Image},
        {"Layer.Panel.achi.title", NodeKind::Text},
        {"Layer.Panel.achi.coinbg.num", NodeKind::Text},
        {"Layer.Panel.achi.contentpanel.text", NodeKind::Text},
        {"Layer.Panel.achi.btn", NodeKind::Button},
        {"Layer.Panel.achi.btn.text", NodeKind::Text},
        {"Layer.Panel.achi.loadbg.LoadingBar", NodeKind::Bar},
        {"Layer.Panel.achi.text", NodeKind::Text},
    };

private:
    engine::NodePtr makeCell(size_t index, const engine::NodePtr &reused);
    void fillRow(const engine::NodePtr &cell, const dbs_Achievement::Row &row);
    // A received row's button: the check mark, nothing to press.
    static void showChecked(const engine::NodePtr &button);

    std::vector<int> achiList_;
    engine::NodeWeak template_;
};
