/*
 * Builds one graph out of nested records, with a single node for each id, then walks it once so
 * that later code can recurse over it within fixed limits. A record holds an id, a child count and
 * that many child records. The links point into ResourceNodeMap, which owns the nodes.
 */
#include "assets/plix/HierarchyBlock.h"

#include "assets/plix/PlixMessages.h"
#include "runtime/Error.h"

namespace Vessa::Plix {
namespace {

constexpr int MaxDepth = 512;
/// A node under several parents is visited once for each, so a small file could ask for an endless walk.
constexpr int MaxVisits = 0x10000;

void RequireDepth(int depth)
{
    if (depth > MaxDepth)
        throw FormatError("The hierarchy has a cycle or is nested too deeply");
}

// The nesting of the records cannot reveal a cycle, because equal ids merge. Record 1 holding 2,
// which holds a childless 1, is only three deep, yet it links 1 to 2 and 2 to 1; this walk then
// reaches depth 513 and throws.
void RequireWalkable(const HierarchyNode& node, int depth, int& visits)
{
    RequireDepth(depth);
    if (++visits > MaxVisits)
        throw FormatError("The hierarchy is too large");
    for (const HierarchyNode* child : node.Children)
        RequireWalkable(*child, depth + 1, visits);
}

} // namespace

void HierarchyBlock::DeserializeCore(BlockReader& reader)
{
    PlixMessages::Trace("Deserializing Hierarchy block!!!");
    Name = reader.ReadString();
    PlixMessages::Trace("Heirarchy name:" + Name);
    RootNode = &DeserializeHierarchyNode(reader, nullptr, 0);
    int visits = 0;
    RequireWalkable(*RootNode, 0, visits);
}

HierarchyNode& HierarchyBlock::DeserializeHierarchyNode(BlockReader& reader, HierarchyNode* parent, int depth)
{
    RequireDepth(depth);
    const int id = reader.Read<uint16_t>();
    const int childCount = reader.Read<uint16_t>();
    const auto [at, created] = ResourceNodeMap.try_emplace(id);
    // Map entries do not move on insertion, so this reference and the stored pointers stay valid
    // while the recursion adds nodes.
    HierarchyNode& node = at->second;
    if (created) {
        node.ResId = id;
        node.ChildCount = childCount;
    }
    if (parent) {
        node.Parents.push_back(parent);
        parent->Children.push_back(&node);
    }
    for (int left = childCount; left > 0; --left)
        DeserializeHierarchyNode(reader, &node, depth + 1);
    return node;
}

} // namespace Vessa::Plix
