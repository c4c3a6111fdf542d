// Seven swipeable help pages; page 1 shows an animated demonstration of
// tracing a word.
#pragma once

#include <memory>
#include <string>

#include "packages/mvc/ViewBase.h"

class HelpDialog : public ViewBase {
public:
    HelpDialog(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/HelpDialog"; }

    // Builds the pages of the given set (the game always passes 2).
    virtual void initData(int pageSet);
    // Shows page n (from 1) at once.
    virtual void gotoPage(int n);
    // A dialog hidden while the help is up and shown again when it closes.
    virtual void setParentDialog(const std::shared_ptr<ViewBase> &parent);
};
