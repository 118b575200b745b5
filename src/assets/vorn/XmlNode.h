#pragma once

#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"

namespace Vessa::Vorn {

enum class TreeTraversalType { DepthFirst, BreadthFirst };
enum class TreeTraversalDirection { TopDown, BottomUp };

/// An element of a package definition, in a tree that can be edited. A parent owns its children.
class XmlNode : public Object {
public:
    using AttributeMap = OrderedMap<std::string, std::string>;

    explicit XmlNode(std::string name, AttributeMap attributes = {})
        : ElementName(std::move(name)), Attributes(std::move(attributes))
    {
    }

    std::string ElementName;
    std::string ElementText;
    AttributeMap Attributes;

    Ptr<XmlNode> Parent() const { return _parent.Lock(); }
    /// Moves the node to the end of the new parent's children; an empty parent detaches it.
    void SetParent(const Ptr<XmlNode>& parent);
    Ptr<XmlNode> Root();
    const std::vector<Ptr<XmlNode>>& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    Ptr<XmlNode> AddChild(Ptr<XmlNode> child);
    /// Detaches the child from whichever node is its parent.
    static void RemoveChild(const Ptr<XmlNode>& child) { child->SetParent(nullptr); }
    void Clear();

    /// This node and all below it, in that order; none for a type that is neither of the two.
    std::vector<Ptr<XmlNode>> GetEnumerable(TreeTraversalType type, TreeTraversalDirection direction);
    /// Top down, each node before its children; bottom up, each after them.
    std::vector<Ptr<XmlNode>> GetDepthFirstEnumerable(TreeTraversalDirection direction);
    /// Top down, level by level; bottom up, the same exactly reversed.
    std::vector<Ptr<XmlNode>> GetBreadthFirstEnumerable(TreeTraversalDirection direction);

private:
    WeakPtr<XmlNode> _parent;
    std::vector<Ptr<XmlNode>> _children;
};

} // namespace Vessa::Vorn
