/*
 * Keeps the links of the blend tree and finds nodes in it. A parent holds its children by Ptr,
 * while a child points back with a plain pointer, so Insert and RemoveChild must change both sides
 * together. The searches go depth first, a node before its children, and compare names without
 * regard to case.
 */
#include "assets/blend/BlendNode.h"

#include "runtime/Collections.h"
#include "runtime/text/Strings.h"

namespace Vessa::Plix {

BlendNode& BlendNode::Root()
{
    return _parent ? _parent->Root() : *this;
}

// An image "a" in a layer "b" under a root "c" has the path "c.b.a".
std::string BlendNode::FullPath() const
{
    return _parent ? _parent->FullPath() + "." + Name : Name;
}

std::string BlendNode::GetFullTreeTagName() const
{
    std::string tag = "[" + Name + " ";
    for (const auto& child : _children)
        tag += child->GetFullTreeTagName();
    return tag + "]";
}

std::vector<Ptr<BlendNode>> BlendNode::GetEnabledChildren() const
{
    return Filter(_children, [](const Ptr<BlendNode>& child) { return child->Enabled(); });
}

std::vector<BlendNode*> BlendNode::Subtree()
{
    // The node itself comes first and the children follow in order, which decides what the
    // first-match searches return.
    std::vector<BlendNode*> nodes = {this};
    for (const auto& child : _children)
        Append(nodes, child->Subtree());
    return nodes;
}

std::optional<size_t> BlendNode::PositionOf(const BlendNode& child) const
{
    // Compares addresses, not names, so siblings of the same name are told apart.
    const int position = FindIndex(_children, [&](const Ptr<BlendNode>& each) { return &*each == &child; });
    return position < 0 ? std::nullopt : std::optional<size_t>(position);
}

void BlendNode::Insert(Ptr<BlendNode> child, size_t position)
{
    // The walk begins at this node, so inserting a node into itself is refused too. A cycle would
    // make Root and FullPath recurse without end.
    for (const BlendNode* ancestor = this; ancestor; ancestor = ancestor->_parent)
        if (ancestor == &*child)
            throw ArgumentError("A blend node cannot be its own ancestor");
    // A node has one parent at most, so it leaves the old one first; the Ptr held here keeps it
    // alive meanwhile.
    if (child->_parent)
        child->_parent->RemoveChild(*child);
    child->_parent = this;
    // The whole moved branch takes over this tree's flag, so a change in it cancels the tree it
    // now belongs to.
    for (BlendNode* node : child->Subtree())
        node->_canceled = _canceled;
    _children.insert(_children.begin() + std::min(position, _children.size()), std::move(child));
}

bool BlendNode::InsertChildAt(Ptr<BlendNode> child, const BlendNode& reference)
{
    // When the reference is not a child of this node, the new child stays where it was and the
    // answer is false.
    const auto position = PositionOf(reference);
    if (position)
        Insert(std::move(child), *position);
    return position.has_value();
}

bool BlendNode::InsertChildAfter(Ptr<BlendNode> child, const BlendNode& reference)
{
    const auto position = PositionOf(reference);
    if (position)
        Insert(std::move(child), *position + 1);
    return position.has_value();
}

bool BlendNode::RemoveChild(const BlendNode& child)
{
    const auto position = PositionOf(child);
    if (!position)
        return false;
    // Cleared before the erase, which may release the last hold on the child.
    _children[*position]->_parent = nullptr;
    _children.erase(_children.begin() + *position);
    return true;
}

BlendNode* BlendNode::FindNode(std::string_view name, int depth)
{
    // A depth of 0 looks at this node alone, 1 at its children too.
    if (Strings::EqualsIgnoreCase(Name, name))
        return this;
    for (const auto& child : _children)
        if (BlendNode* found = depth > 0 ? child->FindNode(name, depth - 1) : nullptr)
            return found;
    return nullptr;
}

BlendNode* BlendNode::FindNodeByFullPath(std::string_view path)
{
    // The search covers this subtree only, yet the paths compared begin at the root of the tree.
    return FirstOrDefault(Subtree(),
                          [&](BlendNode* node) { return Strings::EqualsIgnoreCase(node->FullPath(), path); });
}

BlendNode* BlendNode::FindNodeByFirstMatch(std::string_view path)
{
    return FirstOrDefault(FindAllMatchedNodes(path));
}

std::vector<BlendNode*> BlendNode::FindAllMatchedNodes(std::string_view path)
{
    // A match ends the descent, so nodes of the same name below it are not listed.
    if (Strings::EqualsIgnoreCase(Name, path))
        return {this};
    // A leading part that names this node is dropped for the children: "c.a" at "c" becomes "a". A
    // node with another name passes the path on unchanged, so "a" alone finds matches at any
    // depth.
    if (const size_t dot = path.find('.'); dot != path.npos && Strings::EqualsIgnoreCase(Name, path.substr(0, dot)))
        path.remove_prefix(dot + 1);
    std::vector<BlendNode*> matches;
    for (const auto& child : _children)
        Append(matches, child->FindAllMatchedNodes(path));
    return matches;
}

BlendNode* BlendNode::FindNodeByFirstMatchType(BlendNodeType type)
{
    return FirstOrDefault(FindAllMatchedNodesByType(type));
}

std::vector<BlendNode*> BlendNode::FindAllMatchedNodesByType(BlendNodeType type)
{
    return Filter(Subtree(), [&](BlendNode* node) { return node->Type() == type; });
}

} // namespace Vessa::Plix
