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
    Ptr<XmlNode> AddChild(Ptr<XmlNode> child);
    void Clear();

    /// This node and all below it.
    std::vector<Ptr<XmlNode>> Traverse(TreeTraversalType type, TreeTraversalDirection direction);

private:
    WeakPtr<XmlNode> _parent;
    std::vector<Ptr<XmlNode>> _children;
};

} // namespace Vessa::Vorn
