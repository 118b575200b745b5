/*
 * Turns template text into member values, references and event wires. Assign matches a name to a
 * member or an event, and SetMember reads the value at once or defers it when it may refer to
 * objects not yet built. ReadValue picks a reader by the kind of type, and the readers of
 * containers and records call it again for their parts. References to objects are resolved by
 * FindById among the ids in _objectsById. Members set by the template are noted in _assigned, so
 * that FillById, which runs after the deferred work, leaves them alone.
 */
#include "engine/templates/TemplateBuilder.h"
#include "engine/resources/AssetSource.h"
#include "engine/templates/EventWires.h"
#include "engine/templates/TemplateEvents.h"
#include "runtime/reflection/ClassInfo.h"
#include "runtime/text/Strings.h"

namespace {

using Kind = TypeInfo::Kind;

std::string Capitalised(std::string_view name)
{
    std::string result(name);
    if (!result.empty())
        result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    return result;
}

const MemberInfo* FindMember(const ClassInfo& type, std::string_view name)
{
    // The exact name wins: "speed" finds "speed" if there is one, else "Speed".
    const MemberInfo* member = type.FindMember(name);
    return member ? member : type.FindMember(Capitalised(name));
}

TemplateNode TextAt(const TemplateNode& place, std::string text)
{
    return {.Text = std::move(text), .File = place.File, .Line = place.Line};
}

bool IsAsset(const std::type_info& target)
{
    // SceneObject has a loader too, but a plain reference to one means an object in the tree.
    // ReadReference loads a template only for text that starts with "@".
    return target != typeid(SceneObject) && AssetLoader::ExistsFor(target);
}

bool IsSceneReference(const TypeInfo& type)
{
    return type.TypeKind == Kind::Handle && !IsAsset(*type.Target);
}

/// Whether reading it may need objects that come later in the file.
bool MayRefer(const TypeInfo& type)
{
    // A container waits if its elements would. A described record waits whatever its members are,
    // since one of them may be a reference.
    return IsSceneReference(type) || (type.Element && MayRefer(*type.Element)) ||
           (type.TypeKind == Kind::Other && ClassInfo::Find(*type.Id));
}

/// The object itself, or its first component of the class; none when it has no such.
Value PartOf(SceneObject& object, const std::type_info& target)
{
    if (target == typeid(SceneObject))
        return object.GetObject();
    // A described component also matches by its ancestors; one without a description must be of
    // exactly the target type.
    for (Component* component : object.ComponentPointers())
        if (const ClassInfo* type = ClassInfo::Find(*component);
            type ? type->IsA(target) : typeid(*component) == target)
            return Handle(component);
    return {};
}

Value RequiredPartOf(SceneObject& object, const std::type_info& target)
{
    Value part = PartOf(object, target);
    if (part.IsNone())
        throw ArgumentError("\"{}\" has no {}", object.Name(), TypeName(target));
    return part;
}

// Counts the steps from the node up to the ancestor: 0 for the ancestor itself, 1 for its child,
// -1 when the node is not beneath it.
int DepthBelow(const Transform& ancestor, const Transform* node)
{
    int depth = 0;
    for (; node && node != &ancestor; node = node->ParentPointer())
        ++depth;
    return node ? depth : -1;
}

std::pair<Handle<SceneThing>, const MethodInfo*> FindReceiver(SceneObject& object, const std::string& method)
{
    // The first component with the method wins, then the object itself. The method is null when
    // neither has it, which lets Wire go on to the parent.
    for (Component* component : object.ComponentPointers())
        if (const ClassInfo* type = ClassInfo::Find(*component); type && type->FindMethod(method))
            return {component, type->FindMethod(method)};
    return {&object, ClassInfo::Get(typeid(SceneObject)).FindMethod(method)};
}

}

bool TemplateBuilder::Assign(const TemplateNode& node, Component& component, std::string_view name,
                             const std::string& text)
{
    const ClassInfo* type = ClassInfo::Find(component);
    // Members are tried before events, so a member hides an event of the same name.
    if (const MemberInfo* member = type ? FindMember(*type, name) : nullptr) {
        SetMember(TextAt(node, text), component, *member);
        return true;
    }
    const std::string event = Capitalised(name);
    if (!TemplateEvents::Find(component, event))
        return false;
    // "Open; Close" makes two wires. They are deferred because a receiver may come later in the
    // file.
    for (const std::string& call : Strings::Split(text, ';', Strings::Empty::Remove))
        Defer(node, [this, source = Handle(&component), event, call] { Wire(*source, event, Strings::Trim(call)); });
    return true;
}

void TemplateBuilder::SetMember(const TemplateNode& value, Component& component, const MemberInfo& member)
{
    if (!member.CanWrite())
        value.Fail(fmt::format("{} cannot be set", member.Name));
    // Noted even if the value is set later or is "none", so an explicit "none" is not replaced by
    // an object whose id happens to match.
    _assigned.emplace_back(&component, &member);
    // The node is captured by value and the component by handle, because the action may run after
    // the caller's node is gone.
    const auto set = [this, value, target = Handle(&component), member = &member] {
        member->Set(Instance::Of(*target), ReadValue(value, *member->Type, *target->GetObject()));
    };
    MayRefer(*member.Type) ? Defer(value, set) : value.Guard(set);
}

Value TemplateBuilder::ReadValue(const TemplateNode& node, const TypeInfo& type, SceneObject& context)
{
    // A "value" attribute takes precedence over the element's text, so <Speed value="3"/> reads
    // like <Speed>3</Speed>.
    const std::string* attribute = node.Find("value");
    const std::string& text = attribute ? *attribute : node.Text;
    Value value;
    // The order of the cases matters. A described type that can be parsed goes to Convert when
    // there is text, but is read member by member when there is none. Likewise a Shared is created
    // and filled only when the text is empty.
    node.Guard([&] {
        if (type.TypeKind == Kind::Handle)
            value = ReadReference(text, *type.Target, context);
        else if (type.TypeKind == Kind::Optional)
            value = text == "none" ? Value() : ReadValue(node, *type.Element, context);
        else if (type.Items)
            value = ReadContainer(node, type, context);
        else if (type.TypeKind == Kind::Other && ClassInfo::Find(*type.Id) && !(type.IsParsable && !text.empty()))
            value = ReadRecord(node, type.Convert({}), context);
        else if (type.TypeKind == Kind::Shared && text.empty())
            value = ReadRecord(node, ClassInfo::Get(*type.Target).Create(), context);
        else
            value = type.Convert(text);
    });
    return value;
}

Value TemplateBuilder::ReadContainer(const TemplateNode& node, const TypeInfo& type, SceneObject& context)
{
    // Child elements come first in the container, then the items from the text.
    std::vector<TemplateNode> entries = node.Children;
    // Vectors hold commas themselves, so a list of them is parted by semicolons.
    const bool holdsVectors = type.Element->TypeKind == Kind::Other && node.Text.find_first_of("-.0123456789") == 0;
    // With a semicolon in the text, "1,2;3,4" has the items "1,2" and "3,4". Vectors are never
    // parted at commas, so "1,2,3" is then a single item.
    const char separator = holdsVectors || Strings::Contains(node.Text, ";") ? ';' : ',';
    for (const std::string& item : Strings::Split(node.Text, separator, Strings::Empty::Remove))
        entries.push_back(TextAt(node, Strings::Trim(item)));

    std::vector<Value> items;
    for (TemplateNode& entry : entries) {
        // Keys and elements alternate in the list given to FromItems. The key is taken out of the
        // entry first, or a record read from that entry would meet it as an unknown member.
        if (type.Key)
            items.push_back(ReadValue(TextAt(entry, entry.TakeRequired("key")), *type.Key, context));
        items.push_back(ReadValue(entry, *type.Element, context));
    }
    return type.FromItems(items);
}

Value TemplateBuilder::ReadRecord(const TemplateNode& node, Value record, SceneObject& context)
{
    const Instance instance = Instance::Of(record);
    const auto set = [&](const std::string& name, const TemplateNode& value) {
        const MemberInfo* member = FindMember(*instance.Class, name);
        if (!member)
            value.Fail(fmt::format("{} has no member \"{}\"", instance.Class->Name(), name));
        member->Set(instance, ReadValue(value, *member->Type, context));
    };
    // Children are set after attributes, so a child overrides an attribute that names the same
    // member.
    for (const auto& [name, text] : node.Attributes)
        set(name, TextAt(node, text));
    for (const TemplateNode& child : node.Children)
        set(child.Name, child);
    return record;
}

Value TemplateBuilder::ReadReference(const std::string& text, const std::type_info& target, SceneObject& context)
{
    if (text.empty() || text == "none")
        return {};
    if (IsAsset(target))
        return _source.Require(target, text);
    // "@Enemy" loads the template "Enemy" and refers to that template's own object or component,
    // not to an instance in this tree.
    if (text.starts_with('@'))
        return RequiredPartOf(*_source.Require<SceneObject>(text.substr(1)), target);
    if (const Handle<SceneObject> object = FindById(context, text))
        return RequiredPartOf(*object, target);
    throw ArgumentError("No object has the id \"{}\"", text);
}

Handle<SceneObject> TemplateBuilder::FindById(SceneObject& from, std::string_view id) const
{
    if (id == ".")
        return &from;
    if (id == "..")
        return from.GetTransform()->Parent() ? from.GetTransform()->Parent()->GetObject() : nullptr;
    // Splits at the last slash, so "A/B/C" first resolves "A/B" and then looks for "C" from there.
    if (const size_t slash = id.rfind('/'); slash != id.npos) {
        const Handle<SceneObject> outer = FindById(from, id.substr(0, slash));
        if (!outer)
            return {};
        const std::string_view last = id.substr(slash + 1);
        const Handle<SceneObject> inner = FindById(*outer, last);
        // The search for the inner id also widens to the ancestors of the outer object, so a
        // result from elsewhere is refused. Only ".." is meant to lead out.
        if (inner && (last == ".." || inner->GetTransform()->IsInside(outer->GetTransform())))
            return inner;
        const Handle<Transform> child = outer->GetTransform()->Find(last);
        return child ? child->GetObject() : nullptr;
    }

    // Searches beneath the starting object, then beneath its parent, and so on up. The first scope
    // that holds a bearer of the id decides, and there the least depth wins: one at depth 1 beats
    // one at depth 2. At equal depth the one registered first is kept.
    const auto [first, last] = _objectsById.equal_range(id);
    for (const Transform* scope = &from.TransformReference(); scope; scope = scope->ParentPointer()) {
        Handle<SceneObject> nearest;
        int nearestDepth = 0;
        for (const auto& [key, object] : std::ranges::subrange(first, last)) {
            // Objects destroyed in the meantime count as outside the scope.
            const int depth = object ? DepthBelow(*scope, &object->TransformReference()) : -1;
            if (depth >= 0 && (!nearest || depth < nearestDepth))
                std::tie(nearest, nearestDepth) = std::pair(object, depth);
        }
        if (nearest)
            return nearest;
    }
    return {};
}

void TemplateBuilder::FillById(Component& component, bool mustFill, const std::vector<std::string>& optional)
{
    const Instance instance = Instance::Of(component);
    SceneObject& owner = *component.GetObject();
    for (const MemberInfo* member : instance.Class->Members()) {
        if (!member->CanWrite() ||
            std::ranges::count(_assigned, std::pair<const Component*, const MemberInfo*>(&component, member)) > 0)
            continue;
        const TypeInfo& type = *member->Type;
        if (type.TypeKind == Kind::List && IsSceneReference(*type.Element)) {
            // A list for which nothing is found keeps its present value, and this is no mistake
            // even with mustFill.
            if (const std::vector<Value> items = ListById(owner, member->Name, *type.Element->Target); !items.empty())
                member->Set(instance, type.FromItems(items));
        } else if (IsSceneReference(type)) {
            // The member's name serves as the id. An object that has the id but lacks the wanted
            // part is a mistake with mustFill; otherwise the member is set to none. When no object
            // has the id, a member that already holds a value passes.
            if (const Handle<SceneObject> object = FindById(owner, member->Name))
                member->Set(instance, mustFill ? RequiredPartOf(*object, *type.Target) : PartOf(*object, *type.Target));
            else if (mustFill && member->Get(instance).IsNone() && std::ranges::count(optional, member->Name) == 0)
                throw ArgumentError("{} needs an object with the id \"{}\"", instance.Class->Name(), member->Name);
        }
    }
}

std::vector<Value> TemplateBuilder::ListById(SceneObject& owner, const std::string& id,
                                             const std::type_info& target) const
{
    const auto partsOf = [&](const std::vector<Handle<Transform>>& transforms) {
        std::vector<Value> parts;
        for (const Handle<Transform>& transform : transforms)
            if (Value part = PartOf(*transform->GetObject(), target); !part.IsNone())
                parts.push_back(std::move(part));
        return parts;
    };
    std::vector<Handle<Transform>> bearers;
    const auto [first, last] = _objectsById.equal_range(id);
    for (const auto& [key, object] : std::ranges::subrange(first, last))
        if (object && object->GetTransform()->IsInside(owner.GetTransform()))
            bearers.push_back(object->GetTransform());
    // A single bearer acts as a holder: one "Rows" with three fitting children yields those three.
    // Several bearers, or one without fitting children, are the items themselves.
    const std::vector<Value> children =
        bearers.size() == 1 ? partsOf(bearers.front()->Children()) : std::vector<Value>();
    return children.empty() ? partsOf(bearers) : children;
}

void TemplateBuilder::Wire(Component& component, const std::string& event, const std::string& call)
{
    SceneObject& owner = *component.GetObject();
    // In "Door.Open(0.5)" the parenthesis is at 9 and the last dot before it at 4, which gives the
    // path "Door" and the method "Open". Searching back from the parenthesis keeps the dot in 0.5
    // out of it. Without a parenthesis, the name runs to the end.
    const size_t open = std::min(call.find('('), call.size());
    const size_t dot = call.rfind('.', open);
    const bool isAddressed = dot != call.npos;
    const std::string method = isAddressed ? call.substr(dot + 1, open - dot - 1) : call.substr(0, open);

    EventWires::Wire wire{.Source = &component, .Event = event};
    const Handle<SceneObject> start = isAddressed ? FindById(owner, call.substr(0, dot)) : Handle(&owner);
    // An unaddressed call climbs from the owner through its parents until one has the method. An
    // addressed one tries the named object alone.
    for (const Transform* at = start ? &start->TransformReference() : nullptr; at && !wire.Method;
         at = isAddressed ? nullptr : at->ParentPointer())
        std::tie(wire.Receiver, wire.Method) = FindReceiver(*at->GetObject(), method);
    if (!wire.Method)
        throw ArgumentError("Nothing receives \"{}\"", call);

    // "Open" and "Open()" both leave the list empty, and then the event's own arguments are passed
    // on. Otherwise the count must match the method's parameters.
    const auto arguments = Strings::Split(Strings::Trim(call.substr(open), "() "), ',', Strings::Empty::Remove);
    if (!arguments.empty() && arguments.size() != wire.Method->Parameters.size())
        throw ArgumentError("{} takes {} arguments", method, wire.Method->Parameters.size());
    for (size_t index = 0; index < arguments.size(); ++index) {
        const TypeInfo& type = *wire.Method->Parameters[index];
        const std::string text = Strings::Trim(arguments[index]);
        // Converted now rather than when the event fires, so that a bad argument fails the build.
        wire.Arguments.push_back(type.TypeKind == Kind::Handle ? ReadReference(text, *type.Target, owner)
                                                               : type.Convert(text));
    }
    owner.GetOrAddComponent<EventWires>()->Add(std::move(wire));
}
