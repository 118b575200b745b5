#pragma once

#include "assets/plix/BlockResource.h"

namespace Vessa::Plix {

/// Stands for the block with its id. The links live as long as the hierarchy block.
struct HierarchyNode {
    int ResId = -1;
    /// As the node's first record gave it; a later record of the same id adds children all the same.
    int ChildCount = 0;
    std::vector<const HierarchyNode*> Children;
    std::vector<const HierarchyNode*> Parents;
};

/// Ties the blocks of a model together. An id may be listed under several parents, but a graph with a
/// cycle, or one too deep or too large to walk, is refused.
class HierarchyBlock : public BlockResource {
public:
    const HierarchyNode* RootNode = nullptr;
    std::map<int, HierarchyNode> ResourceNodeMap;

    std::string_view ClassName() const override { return "HierarchyBlock"; }

protected:
    void DeserializeCore(BlockReader& reader) override;

private:
    HierarchyNode& DeserializeHierarchyNode(BlockReader& reader, HierarchyNode* parent, int depth);
};

} // namespace Vessa::Plix
