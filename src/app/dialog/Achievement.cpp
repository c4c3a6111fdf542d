/*
 * Fills the achievement list from the rows' states and lets the player receive a reward or go to
 * the mode that earns one. Opening the dialog fixes the order of ids and gives a list view
 * callbacks that build cells from a hidden row of the layout. Cells are reused for other rows, so
 * filling one has to set again whatever an earlier row may have left in it. Receiving changes only
 * the pressed button and the menu's count, and the row keeps its place.
 */
#include "dialog/Achievement.h"

#include <algorithm>
#include <optional>

#include <engine/list_view.h>
#include <engine/node_tree.h>
#include <engine/sprite.h>
#include <engine/widgets.h>

#include "GameSystem/GameData.h"
#include "dialog/AchiFinish.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilReward.h"
#include "util/core.h"
#include "views/MenuScene.h"

namespace {

constexpr float kListW = 593, kListH = 816;
constexpr float kCellW = 600, kCellH = 204;
constexpr const char *kIconDir = "Achievement/icon/";
constexpr const char *kLoginInProgress = "进行中";
const engine::Color4B kShadowRed{140, 30, 20, 255};
const engine::Color4B kShadowBlue{30, 60, 130, 255};
const engine::Color4B kShadowGrey{70, 70, 70, 255};
const engine::Vec2 kShadowOffset{2, -2};
constexpr float kLabelWidth = 160;

// Sets colour, scale and shadow each time, since the button may last have served a row in another
// state. Passing no shadow removes the old one.
void setLabel(const engine::NodePtr &button, const std::string &text,
              const std::optional<engine::Color4B> &shadow) {
    auto label = get_child<engine::ui::Text>(button, "text");
    if (!label) return;
    label->setString(text);
    label->setTextColor({255, 255, 255, 255});
    // A long word of some language stays inside the button.
    const float width = label->getContentSize().width;
    // A label 200 wide is scaled by 160 / 200 = 0.8. The else value of 1 matters too, as it undoes
    // the shrinking done for an earlier, longer text.
    label->setScale(width > kLabelWidth ? kLabelWidth / width : 1.0f);
    if (shadow)
        label->enableShadow(*shadow, kShadowOffset);
    else
        label->disableShadow();
}

std::string progressText(long long done, long long quantity) {
    return std::to_string(done) + "/" + std::to_string(quantity);
}

}  // namespace

// Goes through the table once per state, which keeps table order within each group. If only row 3
// is waiting and only row 1 is received, the result is 3, 2, 4 to 25, 1.
std::vector<int> Achievement::listOrder() {
    std::vector<int> order;
    for (int state : {dbs_Achievement::State_Waiting, dbs_Achievement::State_Open,
                      dbs_Achievement::State_Received})
        for (const auto &row : dbs_Achievement::rows())
            if (row.isReceived == state) order.push_back(row.ID);
    return order;
}

void Achievement::onCreate() {
    claim(self_, {&list});
    openOverScreen();
    Util::setNodeText(boxChild("title.Text").get(), Util::textOrEnglish(3));
    set_button(boxChild("closebtn"), bind([this](engine::ui::Widget *) { close(); }));

    auto row = viewChild("Layer.Panel.achi");
    // The layout's own row is only a pattern to copy. It stays in the tree, hidden, and makeCell
    // turns each copy visible.
    if (row) row->setVisible(false);
    template_ = row;
    // Must be set before the list view gets its source, whose callbacks read it for the count and
    // for each cell.
    achiList_ = listOrder();

    auto box = boxNode();
    if (!box || !row) return;
    auto view = engine::ui::ListView::create();
    view->setContentSize({kListW, kListH});
    view->setPosition(63, 100);
    view->setGravity(engine::ui::ListGravity::Left);
    box->addChild(view);
    list = view;
    view->setSource({
        [this] { return achiList_.size(); },
        [](size_t) { return engine::Size{kCellW, kCellH}; },
        bind([this](size_t i, const engine::NodePtr &reused) { return makeCell(i, reused); }),
    });
}

// Builds a cell only when the list offers none to reuse; either way the row's data is filled in
// afresh. An index past the end, or a pattern row that is gone, gives no cell.
engine::NodePtr Achievement::makeCell(size_t index, const engine::NodePtr &reused) {
    if (index >= achiList_.size()) return nullptr;
    auto cell = reused;
    if (!cell) {
        auto row = template_.lock();
        if (!row) return nullptr;
        cell = engine::Node::create();
        cell->setContentSize({kCellW, kCellH});
        auto copy = engine::cloneNode(*row);
        copy->setVisible(true);
        copy->setName("achievement");
        copy->setPosition(0, 2);
        cell->addChild(copy);
    }
    // Ids start at 1 and rows at 0, so id 25 is at position 24.
    const auto &r = dbs_Achievement::rows()[static_cast<size_t>(achiList_[index] - 1)];
    fillRow(get_child(cell, "achievement"), r);
    return cell;
}

void Achievement::fillRow(const engine::NodePtr &cell, const dbs_Achievement::Row &row) {
    if (!cell) return;
    const std::string iconPath = kIconDir + row.icon();
    if (auto icon = std::dynamic_pointer_cast<engine::Sprite>(cell->getChildByName("icon"))) {
        icon->setTexture(iconPath);
    } else {
        // The sprite is added under the name "icon", so the next fill of this cell finds it and
        // only changes its texture.
        auto s = engine::Sprite::create(iconPath);
        s->setName("icon");
        s->setPosition(88, 96);
        s->setScale(0.7f);
        cell->addChild(s);
    }
    Util::setNodeText(get_child(cell, "coinbg.num").get(), std::to_string(row.Gold));
    Util::setNodeText(get_child(cell, "title").get(), Util::textOrEnglish(row.name));
    auto content = get_child(cell, "contentpanel");
    Util::setNodeText(get_child(content, "text").get(), Util::textFormat(row.des, {row.Quantity}));
    if (content) UI::setMoveText(content);

    auto button = get_child<engine::ui::Button>(cell, "btn");
    auto bar = get_child<engine::ui::LoadingBar>(cell, "loadbg.LoadingBar");
    auto progress = get_child(cell, "text");
    if (!button) return;
    // Undoes what a login-day or received row may have done to a reused button, before the state
    // decides how it looks now.
    button->setBright(true);
    button->setTouchEnabled(true);
    switch (row.isReceived) {
        case dbs_Achievement::State_Received:
            showChecked(button);
            if (bar) bar->setPercent(100);
            // A finished row shows its goal on both sides, such as 60/60, even if the statistic
            // has since gone further.
            Util::setNodeText(progress.get(), progressText(row.Quantity, row.Quantity));
            return;
        case dbs_Achievement::State_Waiting: {
            if (bar) bar->setPercent(100);
            setLabel(button, Util::textOrEnglish(22), kShadowRed);
            button->setTag(row.ID);
            button->loadTextures("Achievement/achievement_orange_button.png",
                                 "Achievement/achievement_orange_button.png");
            button->setContentSize({181, 69});
            Util::setNodeText(progress.get(), progressText(row.Quantity, row.Quantity));
            // The handler keeps the id, not the cell's index, so it pays the right achievement
            // whatever the cell's position. The pressed button is passed on so that it can take
            // the check mark.
            const int id = row.ID;
            set_button(button, bind([this, id](engine::ui::Widget *w) {
                           received(id, w->shared_from_this());
                       }));
            return;
        }
        default: {
            const long long done = dbs_Achievement::GetAchievemtProgress(row.ID);
            if (bar)
                bar->setPercent(static_cast<float>(
                    std::min<long long>(done, row.Quantity) * 100.0 / row.Quantity));
            button->loadTextures("Achievement/achievement_blue_button.png",
                                 "Achievement/achievement_blue_button.png");
            button->setContentSize({181, 69});
            Util::setNodeText(progress.get(), progressText(done, row.Quantity));
            if (row.Type == 5) {
                // Login days only grow by coming back: nothing to go and play.
                setLabel(button, kLoginInProgress, kShadowGrey);
                button->setBright(false);
                button->setTouchEnabled(false);
                return;
            }
            setLabel(button, Util::textOrEnglish(62), kShadowBlue);
            // An open row's button carries the kind, whereas a waiting row's carries the id.
            button->setTag(row.Type);
            const int type = row.Type;
            set_button(button, bind([this, type](engine::ui::Widget *) { goPlay(type); }));
            return;
        }
    }
}

// Also used on a button that was orange a moment ago, so it clears the label with its shadow and
// sets the smaller size of the check mark. Touch is switched off here, and fillRow turns it on
// again when the cell passes to another row.
void Achievement::showChecked(const engine::NodePtr &node) {
    auto button = std::dynamic_pointer_cast<engine::ui::Button>(node);
    if (!button) return;
    button->setTouchEnabled(false);
    button->loadTextures("Achievement/achievement_check.png", "Achievement/achievement_check.png");
    setLabel(button, "", std::nullopt);
    button->setContentSize({61, 62});
}

void Achievement::received(int id, const engine::NodePtr &button) {
    // A second press of a row already paid pays nothing.
    if (!AchiFinish::payOut(id)) return;
    // The payment has already set the row's state, so a later refill of this cell draws the same
    // check mark. The bar and the progress text need no change, as a waiting row shows them full.
    showChecked(button);
    MenuScene::setNewAchiNum();
}

// Crowns (kind 3) are earned in the daily mode; the other kinds with a play button lead to the
// level mode. Login days do not get here from the list, since their button is disabled.
void Achievement::goPlay(int type) {
    auto menu = MenuScene::self_.lock();
    // The list closes even when there is no menu to go on with.
    close();
    if (!menu) return;
    if (type == 3)
        menu->goGameDaily();
    else
        menu->goGameLevel();
}
