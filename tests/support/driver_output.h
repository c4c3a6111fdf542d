// Reading the driver's answers in tests: one JSON value a line, and nodes
// found by name in the tree a `dump` gives.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace drivertest {

using nlohmann::json;

// The JSON answers in the driver's output, in order; other lines are skipped.
inline std::vector<json> lines(const std::string &out) {
    std::vector<json> v;
    std::istringstream in(out);
    std::string l;
    while (std::getline(in, l))
        if (!l.empty() && (l[0] == '{' || l[0] == '[')) v.push_back(json::parse(l));
    return v;
}

// The first node called name in a dump tree, depth first; null when absent.
inline json find(const json &node, const std::string &name) {
    if (node.is_null()) return nullptr;
    if (node["name"] == name) return node;
    for (const auto &c : node["children"]) {
        json f = find(c, name);
        if (!f.is_null()) return f;
    }
    return nullptr;
}

// Runs a script on a driver session, expecting it to end well; its output.
template <class Session>
std::string runScript(Session &session, const std::string &script) {
    int status = -1;
    std::string out = session.run(script, &status);
    EXPECT_EQ(status, 0) << script;
    return out;
}

// The one JSON answer a script gives (null, and a failure, unless just one).
template <class Session>
json oneAnswer(Session &session, const std::string &script) {
    auto v = lines(runScript(session, script));
    EXPECT_EQ(v.size(), 1u) << script;
    return v.empty() ? json() : v.back();
}

}  // namespace drivertest
