// A headless game on the main menu, for driving the reward dialogs in
// process: the menu's view stands in for the screen the dialogs open on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProgram.h"
#include "GameSystem/GameData.h"
#include "driver/Runner.h"
#include "driver_output.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "packages/mvc/AppBase.h"
#include "util/AudioUtil.h"
#include "util/core.h"

namespace rewards {

// A null node fails both casts and also gives the placeholder, so a comparison reports a mismatch
// instead of crashing.
inline std::string textOf(const engine::NodePtr &n) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) return t->getString();
    if (auto l = std::dynamic_pointer_cast<engine::Label>(n)) return l->getString();
    return "<no text>";
}

// Counts direct children only, so a match nested deeper is not seen.
inline int countTagged(const engine::NodePtr &parent, int tag) {
    int n = 0;
    for (const auto &c : parent->getChildren()) n += c->getTag() == tag ? 1 : 0;
    return n;
}

// Taps a node at its world centre.
inline void tapNode(driver::Session &s, const engine::NodePtr &n) {
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(n);
    // The centre is taken in the node's own space, so a 100 by 40 node gives (50, 20) before
    // conversion.
    auto p =
        n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
    std::ostringstream script;
    script << "down " << p.x << " " << p.y << "\nup " << p.x << " " << p.y << "\nframes 1\n";
    // Starting at -1 makes a run that never sets the status fail the check below.
    int status = -1;
    s.run(script.str(), &status);
    ASSERT_EQ(status, 0);
}

class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override { startGame({}); }

    void startGame(const std::vector<std::string> &extra) {
        std::vector<std::string> args{"--headless", "--clock", "2026-03-07T10:00:00", "--strict"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<std::string> errors;
        opts = driver::parseOptions(args, errors);
        ASSERT_TRUE(errors.empty());
        // Destroys the running game first; the assignment below alone would build the new one
        // while the old still lived.
        session.reset();
        session = std::make_unique<driver::Session>(opts, makeGameProgram(opts));
        ASSERT_TRUE(session->start());
        run("frames 2\n");
    }

    std::string run(const std::string &script) { return drivertest::runScript(*session, script); }
    // std::to_string writes six decimals, so 0.45 is sent as "wait 0.450000".
    void wait(double seconds) { run("wait " + std::to_string(seconds) + "\n"); }
    void frames(int n) { run("frames " + std::to_string(n) + "\n"); }

    ViewPtr screen() { return AppBase::currentScreen(); }
    template <class T>
    std::shared_ptr<T> open(const std::string &name) {
        // A failed cast is recorded, but the null pointer is still returned to the caller.
        auto v = std::dynamic_pointer_cast<T>(screen()->addView(name));
        EXPECT_TRUE(v) << name;
        return v;
    }
    // The effects started since the last call.
    std::vector<std::string> sounds() {
        // Reading uses up the list, so tests call this once and drop the result to start from a
        // clean slate.
        auto j = nlohmann::json::parse(run("sounds\n"));
        return j["effects"].get<std::vector<std::string>>();
    }

    // Declared before session, so it is destroyed after it.
    driver::Options opts;
    std::unique_ptr<driver::Session> session;
};

}  // namespace rewards
