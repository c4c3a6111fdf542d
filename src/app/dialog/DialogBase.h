// What every dialog shares: its dim panel and box, bound once from the
// dialog's table of layout nodes; the pop-in and the pop-out; closing once;
// and letting go of its handles, the class-wide ones too, in one place.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "packages/mvc/ViewBase.h"
#include "util/core.h"

class DialogBase : public ViewBase {
public:
    using ViewBase::ViewBase;

    // Pops the box out, then removes the dialog; only the first call does
    // anything. Without a box the dialog goes at once.
    void close() final;

protected:
    // How the box pops out: from the dialog scale or from 1, and whether a
    // pop-in still running is stopped first.
    struct PopOut {
        bool fromDialogScale = false;
        bool stopBoxActions = false;
    };

    // Binds the panel and the box, the first two entries of the table (a
    // layout without them is logged).
    void bindLayout() override;
    engine::NodePtr panelNode() const { return panel_.lock(); }
    engine::NodePtr boxNode() const { return box_.lock(); }

    // A node of the table, by its path below the box ("closebtn").
    engine::NodePtr boxChild(std::string_view path) const;
    template <class T>
    std::shared_ptr<T> boxChild(std::string_view path) const {
        return std::dynamic_pointer_cast<T>(boxChild(path));
    }
    // A node of the table, by its path below the view ("Layer.plate").
    engine::NodePtr viewChild(std::string_view path) const;

    // The panel over the whole screen and the box in its middle, popped in
    // (the dialog sits at the window origin).
    void openOverScreen();
    // The panel centred on the window.
    void centrePanel();
    // Runs the pop-in on the box, with the panel as its backdrop.
    void popIn();

    // Makes this dialog the class's live one: `self` points to it, and when
    // it is cleaned up `self` and `handles` are cleared, unless a newer
    // dialog of the class (another screen's, during a slide) holds them.
    template <class T>
    void claim(std::weak_ptr<T> &self, std::initializer_list<engine::NodeWeak *> handles = {}) {
        self = std::static_pointer_cast<T>(shared_from_this());
        std::vector<engine::NodeWeak *> hs(handles);
        releaseClassWide_ = [&self, hs](const DialogBase *me) {
            auto live = self.lock();
            if (live && live.get() != me) return;
            self.reset();
            for (auto *h : hs) h->reset();
        };
    }

    // Hooks: when the close is asked, before the pop-out; just before the
    // removal; and at clean-up, after the base has let go of its handles.
    virtual void onClosing() {}
    virtual void onClosed() {}
    virtual void onDialogCleanup() {}
    virtual PopOut popOutStyle() const { return {}; }

    void onCleanup() final;

private:
    void removeNow();
    std::string fullPath(std::string_view below, std::string_view path) const;

    engine::NodeWeak panel_;
    engine::NodeWeak box_;
    bool closing_ = false;
    std::function<void(const DialogBase *)> releaseClassWide_;
};
