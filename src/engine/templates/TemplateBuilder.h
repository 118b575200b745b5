#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateNode.h"

#include <map>

class AssetSource;
class MemberInfo;
class TemplateBuilder;

/// Adds a tag to the template language. Keep one as a static: `const TemplateElement row("Row", &BuildRow);`.
/// The element becomes an object, which has its name, layer and pose when the function is called. That adds components
/// and takes the attributes it knows. Those left go to described members and events of the object's components, and the
/// children left are built beneath it.
class TemplateElement {
public:
    using Function = std::function<void(TemplateBuilder&, TemplateNode&, SceneObject&)>;
    TemplateElement(std::string tag, Function build);
};

/// Rewrites the XML of every template before it is built, after its <Include>s have been expanded. Keep one as a
/// static.
class TemplatePass {
public:
    using Function = std::function<void(TemplateNode& root, AssetSource&)>;
    explicit TemplatePass(Function rewrite);
};

/// A mark for DESCRIBE: references that a template need not fill. `Mark(OptionalReferences{{"Badge", "Timer"}})`.
struct OptionalReferences {
    std::vector<std::string> Names;
};

/// Turns XML into a template. docs/engine.md describes the language. Every mistake is a TemplateError.
class TemplateBuilder {
public:
    /// The root is unnamed unless the XML names it.
    static Handle<SceneObject> Build(TemplateNode root, AssetSource& source);
    /// For tests and tools: with the built-in resources as the source.
    static Handle<SceneObject> Build(std::string_view xml, const std::string& file = "template.xml");
    static bool IsElement(std::string_view tag);
    /// Replaces each <Include template="path"> by that file's root, with the include's attributes and children added.
    static void ExpandIncludes(TemplateNode& node, AssetSource& source);

    AssetSource& Source() const { return _source; }

    /// Builds an element as a new last child.
    Handle<SceneObject> BuildObject(TemplateNode& node, SceneObject& parent);
    /// Builds the node's children, objects and components alike, and takes them out of it.
    void BuildChildren(TemplateNode& node, SceneObject& parent);
    /// Adds a component by class name. Its references are filled from the objects of the same id; when `mustFill`,
    /// one that stays empty and is not optional is a mistake.
    Handle<Component> AddComponent(const TemplateNode& node, SceneObject& object, std::string_view className,
                                   bool mustFill);
    /// Sets a described member or wires an event; the first letter's case does not matter. False when there is neither.
    bool Assign(const TemplateNode& node, Component& component, std::string_view name, const std::string& text);

    /// Runs when the whole tree exists, before references are filled by id. Errors are reported at the node.
    void Defer(const TemplateNode& node, std::function<void()> action);
    /// The nearest object with this id, or with an "Outer/Inner" path of ids; "." is `from` and ".." its parent.
    Handle<SceneObject> FindById(SceneObject& from, std::string_view id) const;

private:
    struct Deferred {
        TemplateNode Place;
        std::function<void()> Action;
    };

    explicit TemplateBuilder(AssetSource& source) : _source(source) {}

    void Shape(TemplateNode& node, SceneObject& object);
    void ReadIdentity(TemplateNode& node, SceneObject& object);
    void BuildComponent(TemplateNode& node, SceneObject& object);
    void AssignLeftovers(TemplateNode& node, SceneObject& object);
    void SetMember(const TemplateNode& value, Component& component, const MemberInfo& member);
    void FillById(Component& component, bool mustFill, const std::vector<std::string>& optional);
    std::vector<Value> ListById(SceneObject& owner, const std::string& id, const std::type_info& target) const;
    void Wire(Component& component, const std::string& event, const std::string& call);
    void Finish(SceneObject& root);

    Value ReadValue(const TemplateNode& node, const TypeInfo& type, SceneObject& context);
    Value ReadContainer(const TemplateNode& node, const TypeInfo& type, SceneObject& context);
    /// Fills a fresh record, or a fresh object behind a `Ptr`, from the attributes and children.
    Value ReadRecord(const TemplateNode& node, Value record, SceneObject& context);
    Value ReadReference(const std::string& text, const std::type_info& target, SceneObject& context);

    AssetSource& _source;
    std::multimap<std::string, Handle<SceneObject>, std::less<>> _objectsById;
    std::vector<Deferred> _deferred;
    std::vector<Deferred> _fills;
    std::vector<std::pair<const Component*, const MemberInfo*>> _assigned;
};
