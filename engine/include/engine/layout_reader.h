// Layout files: a JSON tree of typed nodes, one file per screen or dialog.
// The layout "MainScene/MainScene" is the resource "MainScene/MainScene.json"
// (found under res/ through FileUtils). The format is described for layout
// authors in docs/layouts.md.
//
// Reading never throws and never crashes: a missing or malformed file gives
// null (logged); a field of the wrong kind is ignored; numbers out of range
// are clamped; an unknown type is built as a plain Node (logged once).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/node_tree.h"
#include "engine/types.h"

namespace engine {

// Read-only view of one node object of a layout, for node makers registered
// by other parts of the engine (particles, armatures).
class LayoutFields {
public:
    explicit LayoutFields(const void *object) : obj_(object) {}
    bool has(const std::string &key) const;
    std::string text(const std::string &key, const std::string &def = "") const;
    float number(const std::string &key, float def = 0) const;
    bool flag(const std::string &key, bool def = false) const;
    // An array of numbers (non-numbers skipped); empty when absent.
    std::vector<float> numbers(const std::string &key) const;
    // The node's type as written.
    std::string type() const { return text("type", "Node"); }

private:
    const void *obj_;  // a JSON object
};

class LayoutReader {
public:
    // Makes the node for one object; the reader then applies the common
    // fields (name, position, size, children, ...). Returning null builds a
    // plain Node.
    using Maker = std::function<NodePtr(const LayoutFields &)>;

    // Reads the layout `path` ("Dialog/HelpDialog"; ".json" is added when
    // missing). Null (logged) when the file is missing or not a layout.
    static NodePtr load(const std::string &path);
    // The same from text; `what` names it in log lines.
    static NodePtr loadFromString(const std::string &json, const std::string &what = "layout");

    // A layout type's copy for cloneNode (node_tree.h).
    using Cloner = engine::Cloner;

    // Adds (or replaces) the maker for a type name, e.g. "Particle", and the
    // cloner for nodes whose typeName() is that name.
    static void registerType(const std::string &type, Maker maker, Cloner cloner = nullptr);
    static void unregisterType(const std::string &type);
    static bool isTypeRegistered(const std::string &type);

    // Deepest nesting of children read; deeper ones are dropped (logged).
    static constexpr int kMaxDepth = 64;
};

}  // namespace engine
