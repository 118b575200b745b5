/*
 * Keeps both sides of the tree in step: the list through which a parent owns its children, and
 * each child's weak link back up. Adding, moving and detaching go through SetParent, which edits
 * both sides, while Clear cuts a whole list at once. The traversals return vectors of their own,
 * so a caller may edit the tree while walking the result.
 */
#include "assets/vorn/XmlNode.h"

#include "runtime/Collections.h"

namespace Vessa::Vorn {

void XmlNode::SetParent(const Ptr<XmlNode>& parent)
{
    // Holding the node here keeps it alive when the old parent's list was its last owner.
    const auto self = Self(this), previous = Parent();
    // Setting the same parent again keeps the node's place among its siblings.
    if (parent == previous)
        return;
    if (previous)
        RemoveFirst(previous->_children, self);
    if (parent)
        parent->_children.push_back(self);
    _parent = parent;
}

Ptr<XmlNode> XmlNode::Root()
{
    return _parent ? _parent->Root() : Self(this);
}

Ptr<XmlNode> XmlNode::AddChild(Ptr<XmlNode> child)
{
    child->SetParent(Self(this));
    return child;
}

void XmlNode::Clear()
{
    // The list is emptied before the links are cut; children with no other owner die with the
    // temporary after the loop.
    for (const auto& child : std::exchange(_children, {}))
        child->_parent = nullptr;
}

std::vector<Ptr<XmlNode>> XmlNode::GetEnumerable(TreeTraversalType type, TreeTraversalDirection direction)
{
    switch (type) {
    case TreeTraversalType::DepthFirst: return GetDepthFirstEnumerable(direction);
    case TreeTraversalType::BreadthFirst: return GetBreadthFirstEnumerable(direction);
    }
    // A value that names no order, as a number read from outside may: no nodes at all.
    return {};
}

std::vector<Ptr<XmlNode>> XmlNode::GetDepthFirstEnumerable(TreeTraversalDirection direction)
{
    const bool topDown = direction == TreeTraversalDirection::TopDown;
    std::vector<Ptr<XmlNode>> nodes;
    if (topDown)
        nodes.push_back(Self(this));
    for (const auto& child : _children)
        Append(nodes, child->GetDepthFirstEnumerable(direction));
    if (!topDown)
        nodes.push_back(Self(this));
    return nodes;
}

std::vector<Ptr<XmlNode>> XmlNode::GetBreadthFirstEnumerable(TreeTraversalDirection direction)
{
    std::vector<Ptr<XmlNode>> nodes{Self(this)};
    // The result doubles as the queue: A with children B and C, and D under B, grows from [A] to
    // [A, B, C] to [A, B, C, D]. It goes by index because appending may move the storage.
    for (size_t next = 0; next < nodes.size(); ++next)
        Append(nodes, nodes[next]->_children);
    if (direction == TreeTraversalDirection::BottomUp)
        std::ranges::reverse(nodes);
    return nodes;
}

} // namespace Vessa::Vorn
