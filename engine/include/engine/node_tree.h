// Walking and copying a tree of nodes: the node at the end of a dotted path
// of child names, and a deep copy of a subtree (row and page templates).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/node.h"

namespace engine {

// The node at the end of a dotted path of child names ("Scene.bg.playbtn";
// a backslash also separates), starting below `root`. Null when `root` is
// null, a name is empty, or a step finds no child of that name; `missing`,
// when given, then receives that name ("" for an empty one).
NodePtr findByPath(const Node *root, std::string_view path, std::string *missing = nullptr);

// Copies a node of a type the engine's own copy does not know (particle
// systems, armatures): the copy with the type's own state (its file, what it
// plays), or null for a node it cannot copy. cloneNode then applies the common
// fields and copies the children the node does not make itself
// (Node::isOwnPart).
using Cloner = std::function<NodePtr(const Node &)>;

// Sets (or, with a null cloner, removes) the cloner for nodes whose
// typeName() is `typeName`.
void registerCloner(const std::string &typeName, Cloner cloner);

// A copy of a node and its subtree with the properties of the engine's node
// and widget types (geometry, look, images, texts, widget flags; not
// listeners, actions or timers). Registered types are copied by their
// cloner. Types the copy does not know are copied as plain Nodes with their
// children.
NodePtr cloneNode(const Node &node);

}  // namespace engine
