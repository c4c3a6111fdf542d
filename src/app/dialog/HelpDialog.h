// Seven swipeable help pages; page 1 shows an animated demonstration of
// tracing a word.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialog/DialogBase.h"
#include "engine/node.h"
#include "engine/types.h"

class LineNode;
class Tishi;
class Word;

namespace engine::ui {
class PageView;
class Widget;
}  // namespace engine::ui

class HelpDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/HelpDialog"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    // Builds the pages of the given set (the game always passes 2).
    virtual void initData(int pageSet);
    // Shows page n (from 1) at once.
    virtual void gotoPage(int n);
    // A dialog hidden while the help is up and shown again when it closes.
    virtual void setParentDialog(const std::shared_ptr<ViewBase> &parent);

    void onCreate() override;

    static inline std::weak_ptr<HelpDialog> self_;

    static constexpr int kPageCount = 7;
    // The page points sit 30 apart on this line of the box.
    static constexpr float kPointX0 = 360 - (kPageCount * 30 - 30) / 2.0f - 30;
    static constexpr float kPointY = 130;

    static constexpr BoundNode kNodes[] = {
        {"Layer.Panel", NodeKind::Panel},
        {"Layer.Panel.bg"},
        {"Layer.Panel.bg.PageView", NodeKind::PageView},
        {"Layer.Panel.bg.closebtn", NodeKind::Button},
        {"Layer.Panel.bg.prenext", NodeKind::Button},
        {"Layer.Panel.bg.nextbtn", NodeKind::Button},
        // The page template: its title and its body.
        {"Layer.Panel.help1"},
        {"Layer.Panel.help1.title", NodeKind::Text},
        {"Layer.Panel.help1.text", NodeKind::Text},
        // The demonstration's plate and hand; the plate goes back to the root.
        {"Layer"},
        {"Layer.plate"},
        {"Layer.plate.hand"},
    };

protected:
    // Closing shows the remembered dialog again.
    void onClosing() override;
    void onDialogCleanup() override;
    PopOut popOutStyle() const override { return {true, true}; }

private:
    void showPoints(long current);
    // Points now; 0.5 s later (the page view has settled) points and buttons.
    void updatePageState();
    void step(int direction);
    void buildDemo(const engine::NodePtr &page);
    void startTrace();
    void addToTrace(size_t index);
    void endTrace();
    void drawTrace();
    long currentPage() const;

    std::weak_ptr<engine::ui::PageView> pageView_;
    std::weak_ptr<engine::ui::Widget> prev_;
    std::weak_ptr<engine::ui::Widget> next_;
    std::weak_ptr<ViewBase> parentDialog_;
    int pageCount_ = 0;

    // The demonstration: its plate, the traced path (plate space), the
    // letters traced so far, and the line and bubble that show them.
    engine::NodeWeak plate_;
    engine::NodeWeak hand_;
    std::weak_ptr<LineNode> line_;
    std::weak_ptr<Tishi> bubble_;
    std::vector<std::shared_ptr<Word>> tiles_;
    std::vector<engine::Vec2> path_;
    std::vector<std::shared_ptr<Word>> traced_;
};
