/*
 * Builds a tree of objects from template XML. Build expands the includes, runs the registered
 * passes, and then has Shape walk the nodes from the root down. Shape takes attributes out of a
 * node as they are used; what is left is offered to the object's components, and a name that none
 * accepts is an error. Work that needs the whole tree waits in _deferred and _fills, which Finish
 * empties before it tells the components that they are loaded.
 */
#include "engine/templates/TemplateBuilder.h"

#include "engine/resources/Resources.h"
#include "runtime/reflection/ClassInfo.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace {

constexpr int DeepestInclude = 32;

std::map<std::string, TemplateElement::Function, std::less<>>& Elements()
{
    // Created on first use, because TemplateElement statics in other files may register before
    // this file's own statics exist.
    static std::map<std::string, TemplateElement::Function, std::less<>> elements;
    return elements;
}

std::vector<TemplatePass::Function>& Passes()
{
    static std::vector<TemplatePass::Function> passes;
    return passes;
}

void Expand(TemplateNode& node, AssetSource& source, int depth)
{
    // The include's own children are expanded here, since they are moved into the loaded root only
    // after that root was expanded.
    for (TemplateNode& child : node.Children)
        Expand(child, source, depth);
    if (node.Name != "Include")
        return;
    // The depth counts includes within includes, not nested elements. Those at depths 0 to 32 are
    // loaded and one at 33 fails, which ends a cycle.
    if (depth > DeepestInclude)
        node.Fail("The templates include each other");

    TemplateNode included;
    // Taking "template" out keeps it from being copied to the included root below.
    node.Guard([&] { included = TemplateNode::Load(source, node.TakeRequired("template")); });
    Expand(included, source, depth + 1);
    // The include's attributes replace those of the same name on the included root.
    for (auto& [name, value] : node.Attributes)
        included.Set(name, std::move(value));
    std::ranges::move(node.Children, std::back_inserter(included.Children));
    node = std::move(included);
}

std::vector<std::string> TakeList(TemplateNode& node, std::string_view attribute)
{
    std::vector<std::string> items = Strings::Split(node.Take(attribute).value_or(""), ',', Strings::Empty::Remove);
    for (std::string& item : items)
        item = Strings::Trim(item);
    return items;
}

void ReadPose(TemplateNode& node, Transform& transform)
{
    if (const auto position = node.Take("position"))
        transform.SetLocalPosition(Vector3::Parse(*position));
    if (const auto rotation = node.Take("rotation"))
        transform.SetLocalRotation(Quaternion::Parse(*rotation));
    // A single number scales all axes: "2" becomes 2, 2, 2. A comma or space makes it a vector.
    if (const auto scale = node.Take("scale"))
        transform.SetLocalScale(scale->find_first_of(", ") == scale->npos ? Vector3::One * ParseFloat(*scale)
                                                                          : Vector3::Parse(*scale));
}

const TemplateElement objectElement("Object", [](TemplateBuilder&, TemplateNode&, SceneObject&) {});

// Runs before the children are built, so their "layer" can name a layer defined here. The
// element's own "layer" has been read by then.
const TemplateElement sceneElement("Scene", [](TemplateBuilder&, TemplateNode& node, SceneObject&) {
    for (const std::string& layer : TakeList(node, "layers"))
        Layers::Define(layer);
});

const AssetLoader templateLoader = AssetLoader::For<SceneObject>({".xml"}, [](const AssetFile& file) {
    return TemplateBuilder::Build(TemplateNode::Parse(AsText(file.Data), file.Path), file.Source);
});

}

TemplateElement::TemplateElement(std::string tag, Function build)
{
    // A tag registered again replaces the earlier function.
    Elements()[std::move(tag)] = std::move(build);
}
TemplatePass::TemplatePass(Function rewrite)
{
    Passes().push_back(std::move(rewrite));
}

bool TemplateBuilder::IsElement(std::string_view tag)
{
    return Elements().contains(tag);
}
void TemplateBuilder::ExpandIncludes(TemplateNode& node, AssetSource& source)
{
    Expand(node, source, 0);
}

Handle<SceneObject> TemplateBuilder::Build(std::string_view xml, const std::string& file)
{
    return Build(TemplateNode::Parse(xml, file), Resources::Source());
}

Handle<SceneObject> TemplateBuilder::Build(TemplateNode root, AssetSource& source)
{
    ExpandIncludes(root, source);
    for (const auto& rewrite : Passes())
        root.Guard([&] { rewrite(root, source); });

    const Handle<SceneObject> object = SceneObject::CreateTemplate("");
    // A failed build must not leave the half-built template behind.
    try {
        TemplateBuilder builder(source);
        builder.Shape(root, *object);
        // Deferred work reports its own place. This guard gives the root's place to other errors,
        // such as those from OnLoaded.
        root.Guard([&] { builder.Finish(*object); });
    } catch (...) {
        DestroyNow(object);
        throw;
    }
    return object;
}

Handle<SceneObject> TemplateBuilder::BuildObject(TemplateNode& node, SceneObject& parent)
{
    // The tag is only the first name; ReadIdentity replaces it by the id, and that by "name".
    const Handle<SceneObject> object = SceneObject::Create(node.Name, parent.GetTransform());
    Shape(node, *object);
    return object;
}

void TemplateBuilder::BuildChildren(TemplateNode& node, SceneObject& parent)
{
    // The children are moved out first, so when an element's function has already called this, the
    // later call from Shape finds none and builds nothing twice.
    for (TemplateNode& child : std::exchange(node.Children, {})) {
        if (IsElement(child.Name))
            BuildObject(child, parent);
        else
            child.Guard([&] { BuildComponent(child, parent); });
    }
}

void TemplateBuilder::Shape(TemplateNode& node, SceneObject& object)
{
    node.Guard([&] {
        const auto element = Elements().find(node.Name);
        if (element == Elements().end())
            node.Fail(fmt::format("Unknown element <{}>", node.Name));
        ReadIdentity(node, object);
        ReadPose(node, object.TransformReference());
        // Comes after the pose and before the leftovers, so the function can take its own
        // attributes and add components that receive the rest.
        element->second(*this, node, object);
        for (const std::string& className : TakeList(node, "class"))
            AddComponent(node, object, className, true);
        // AddComponent read this from a copy of the attributes, so it is still here and would
        // count as unknown.
        node.Take("optional");
        AssignLeftovers(node, object);
        BuildChildren(node, object);
    });
}

void TemplateBuilder::ReadIdentity(TemplateNode& node, SceneObject& object)
{
    if (const auto id = node.Take("id")) {
        // Ids need not be unique; FindById picks the nearest bearer.
        _objectsById.emplace(*id, &object);
        object.SetName(*id);
    }
    if (const auto name = node.Take("name"))
        object.SetName(*name);
    if (const auto tag = node.Take("tag"))
        object.Tag = *tag;
    if (const auto layer = node.Take("layer"))
        object.SetLayer(Layers::Parse(*layer));
    if (const auto active = node.Take("active"))
        object.SetActive(ParseBool(*active));
    if (const auto survives = node.Take("survives"))
        object.SurvivesSceneLoad = ParseBool(*survives);
}

Handle<Component> TemplateBuilder::AddComponent(const TemplateNode& node, SceneObject& object,
                                                std::string_view className, bool mustFill)
{
    const ClassInfo* type = ClassInfo::Find(className);
    if (!type)
        node.Fail(fmt::format("Unknown element or class \"{}\"", className));
    const Handle<Component> component = object.AddComponent(*type);

    // Copies the attributes because TakeList removes what it reads and the node is const. The copy
    // also carries the place for errors of the fill.
    TemplateNode place{.Attributes = node.Attributes, .File = node.File, .Line = node.Line};
    std::vector<std::string> optional = TakeList(place, "optional");
    // Optional names add up over the class and its ancestors.
    for (const ClassInfo* ancestor : type->Lineage())
        if (const auto* mark = ancestor->FindMark<OptionalReferences>())
            optional.insert(optional.end(), mark->Names.begin(), mark->Names.end());
    _fills.push_back({place, [this, component, mustFill, optional] { FillById(*component, mustFill, optional); }});
    return component;
}

void TemplateBuilder::BuildComponent(TemplateNode& node, SceneObject& object)
{
    Component& component = *AddComponent(node, object, node.Name, false);
    for (const auto& [name, text] : node.Attributes)
        if (!Assign(node, component, name, text))
            node.Fail(fmt::format("<{}> has no attribute \"{}\"", node.Name, name));
    for (const TemplateNode& child : node.Children) {
        const MemberInfo* member = ClassInfo::Find(component)->FindMember(child.Name);
        if (!member)
            child.Fail(fmt::format("{} has no member \"{}\"", node.Name, child.Name));
        SetMember(child, component, *member);
    }
}

void TemplateBuilder::AssignLeftovers(TemplateNode& node, SceneObject& object)
{
    // The component added last is asked first, and the first to accept an attribute gets it alone.
    // With class="A, B", B comes before A.
    const std::vector<Component*> newestFirst(object.ComponentPointers().rbegin(), object.ComponentPointers().rend());
    for (const auto& attribute : std::exchange(node.Attributes, {}))
        if (std::ranges::none_of(newestFirst, [&](Component* component) {
                return Assign(node, *component, attribute.Name, attribute.Value);
            }))
            node.Fail(fmt::format("<{}> has no attribute \"{}\"", node.Name, attribute.Name));
}

void TemplateBuilder::Defer(const TemplateNode& node, std::function<void()> action)
{
    _deferred.push_back({{.File = node.File, .Line = node.Line}, std::move(action)});
}

// Each round moves one queue out before running it, so actions can append to either. Fills are
// chosen only when no deferred work is left, so references written in the template are set before
// others are filled by id.
void TemplateBuilder::Finish(SceneObject& root)
{
    // Deferred work may build more, and so defer more.
    while (!_deferred.empty() || !_fills.empty())
        for (const Deferred& work : std::exchange(_deferred.empty() ? _fills : _deferred, {}))
            work.Place.Guard(work.Action);
    // Runs last, so that each component finds its references filled. An earlier OnLoaded may have
    // destroyed a later component, hence the check.
    for (const Handle<Component>& component : root.GetComponentsInChildren<Component>(true))
        if (component)
            component->OnLoaded();
}
