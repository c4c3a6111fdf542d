// The quit confirmation the main menu's back key opens: yes ends the
// application with exit status 0, no (or a tap beside the box) closes it.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "packages/mvc/ViewBase.h"

class ExitDialog : public ViewBase {
public:
    ExitDialog(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/ExitDialog"; }

    void onCreate() override;
    void onCleanup() override;
    void close() override;

    static inline std::weak_ptr<ExitDialog> self_;

private:
    engine::NodeWeak layer_;
    engine::NodeWeak box_;
    bool closing_ = false;
};
