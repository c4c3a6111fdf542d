// Layout files: read a fuzzed layout, walk the tree it builds, find nodes by
// dotted paths and copy it, checking the tree is sound and every number
// that reached a node is finite.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"

#include "engine/layout_reader.h"
#include "engine/log.h"
#include "engine/particles.h"

namespace {

using fuzzcheck::check;

int walk(const engine::Node &n, int depth) {
    check(depth <= engine::LayoutReader::kMaxDepth + 1, "depth within the reader's limit");
    auto p = n.getPosition();
    auto s = n.getContentSize();
    check(std::isfinite(p.x) && std::isfinite(p.y), "positions finite");
    check(std::isfinite(s.width) && std::isfinite(s.height) && s.width >= 0 && s.height >= 0,
          "sizes finite and not negative");
    check(std::isfinite(n.getScaleX()) && std::isfinite(n.getScaleY()) &&
              std::isfinite(n.getRotation()),
          "scale and rotation finite");
    int count = 1;
    for (const auto &c : n.getChildren()) {
        check(c->getParent() == &n, "children know their parent");
        count += walk(*c, depth + 1);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    engine::setLogLevel(engine::LogLevel::Error);
    engine::registerParticleLayoutType();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    engine::NodePtr root = engine::LayoutReader::loadFromString(text, "fuzz");
    if (!root) return 0;
    int nodes = walk(*root, 0);
    // Dotted look-ups of the first child names never fail hard.
    for (const auto &c : root->getChildren()) {
        engine::findByPath(root.get(), c->getName());
        engine::findByPath(root.get(), c->getName() + ".x.y");
    }
    engine::NodePtr copy = engine::cloneNode(*root);
    check(copy && walk(*copy, 0) <= nodes, "a copy has no more nodes than its original");
    return 0;
}
