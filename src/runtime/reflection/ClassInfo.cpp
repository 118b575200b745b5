/*
 * Keeps the registry of class descriptions and answers questions about them by type or by name.
 * Register enters a description, which ClassDescriber then fills; lookups walk from a class to its
 * bases through Find, so an undescribed base ends the walk on its branch. Access to an instance
 * goes from MemberInfo or MethodInfo through AddressFor, which turns the instance's address into
 * that of the Owner part, to the stored function. Descriptions are not freed, so pointers to them
 * stay valid.
 */
#include "runtime/reflection/ClassInfo.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

namespace {
struct Registry {
    std::vector<const ClassInfo*> All;
    std::unordered_map<std::type_index, const ClassInfo*> ByType;
    std::unordered_map<std::string, const ClassInfo*> ByFullName;
    /// Null for a name that several classes share.
    std::unordered_map<std::string, const ClassInfo*> BySimpleName;
};

Registry& TheRegistry()
{
    // Made at the first call, because descriptions register during static initialization, whose
    // order across source files is not fixed. It is not destroyed, so that it can still be used
    // while the program exits.
    static auto* registry = new Registry;
    return *registry;
}

std::string WithoutAnonymousNamespace(std::string name)
{
    constexpr std::string_view anonymous = "(anonymous namespace)::";
    if (auto at = name.find(anonymous); at != std::string::npos)
        name.erase(at, anonymous.size());
    return name;
}

// The stored functions cast a bare address without a check, so it must point at the part of the
// object that belongs to `owner`. An instance without a class, or of an unrelated one, throws
// here.
void* AddressFor(Instance instance, const ClassInfo& owner)
{
    void* address = instance.Class ? instance.Class->Upcast(instance.Address, owner.Id()) : nullptr;
    if (!address)
        throw CastError("The instance is not a described {}", owner.FullName());
    return address;
}

/// The first non-null answer of a class's described bases.
template <class F> auto AskBases(const ClassInfo& type, F ask) -> decltype(ask(type))
{
    for (const auto& base : type.Bases())
        if (const ClassInfo* described = ClassInfo::Find(*base.Id))
            if (auto* answer = ask(*described))
                return answer;
    return nullptr;
}

// Calls `list` on each described base, which in turn gathers from its own bases, so the most
// distant ancestors come first. The pointers lead into the descriptions' own vectors and hold as
// long as those do not grow. A base reached along two paths is listed twice.
template <class T>
std::vector<const T*> InheritedThenOwn(const ClassInfo& type, std::vector<const T*> (ClassInfo::*list)() const,
                                       const std::vector<T>& own)
{
    std::vector<const T*> all;
    for (const auto& base : type.Bases())
        if (const ClassInfo* described = ClassInfo::Find(*base.Id))
            std::ranges::copy((described->*list)(), std::back_inserter(all));
    for (const T& entry : own)
        all.push_back(&entry);
    return all;
}
}

Instance Instance::Of(const Value& value)
{
    if (value.GetKind() == Value::Kind::Object)
        return Of(*value.As<Ptr<Object>>());
    if (value.GetKind() == Value::Kind::Boxed)
        return {value.BoxAddress(), ClassInfo::Find(*value.Type()->Id)};
    // Other kinds of value give an empty instance, which Get and Call refuse with a CastError.
    return {};
}

Value MemberInfo::Get(Instance instance) const
{
    return Reader(AddressFor(instance, *Owner));
}

void MemberInfo::Set(Instance instance, const Value& value) const
{
    if (!Writer)
        throw StateError("{}::{} cannot be written", Owner->Name(), Name);
    Writer(AddressFor(instance, *Owner), value);
}

Value MethodInfo::Call(Instance instance, std::span<const Value> arguments) const
{
    // The caller takes its arguments by index without looking at their number, so this check has
    // to come first.
    if (arguments.size() < Parameters.size())
        throw ArgumentError("{}::{} takes {} arguments", Owner->Name(), Name, Parameters.size());
    return Caller(AddressFor(instance, *Owner), arguments);
}

ClassInfo::ClassInfo(const std::type_info& type) : _id(&type), _fullName(WithoutAnonymousNamespace(TypeName(type)))
{
    // Searches backwards from the "<", so that a "::" among template arguments does not split the
    // name: "A::Box<B::C>" becomes "Box<B::C>". Without a "<" the search starts at the end.
    auto separator = _fullName.rfind("::", _fullName.find('<'));
    _name = separator == std::string::npos ? _fullName : _fullName.substr(separator + 2);
}

ClassInfo& ClassInfo::Register(const std::type_info& type)
{
    Registry& registry = TheRegistry();
    auto* described = new ClassInfo(type);
    registry.All.push_back(described);
    registry.ByType[type] = described;
    registry.ByFullName[described->_fullName] = described;
    // The entry stays as null rather than being removed, so that a third class of the same name
    // does not look like the first.
    if (auto [entry, isFirst] = registry.BySimpleName.try_emplace(described->_name, described); !isFirst)
        entry->second = nullptr;
    return *described;
}

const ClassInfo* ClassInfo::Find(const std::type_info& type)
{
    auto found = TheRegistry().ByType.find(type);
    return found == TheRegistry().ByType.end() ? nullptr : found->second;
}

const ClassInfo* ClassInfo::Find(std::string_view name)
{
    std::string key;
    for (char letter : name)
        key += letter == '.' ? std::string("::") : std::string(1, letter);
    // Full names go first: a class "Sign" outside all namespaces is found even when "Shop::Sign"
    // shares its simple name. A shared simple name finds the null entry and returns it.
    for (const auto* names : {&TheRegistry().ByFullName, &TheRegistry().BySimpleName})
        if (auto found = names->find(key); found != names->end())
            return found->second;
    return nullptr;
}

const ClassInfo& ClassInfo::Get(const std::type_info& type)
{
    if (const ClassInfo* described = Find(type))
        return *described;
    throw KeyError("{} has no description", TypeName(type));
}

const std::vector<const ClassInfo*>& ClassInfo::All()
{
    return TheRegistry().All;
}

std::vector<const ClassInfo*> ClassInfo::Lineage() const
{
    std::vector<const ClassInfo*> lineage{this};
    for (const BaseClass& base : _bases)
        if (const ClassInfo* described = Find(*base.Id))
            std::ranges::copy(described->Lineage(), std::back_inserter(lineage));
    return lineage;
}

bool ClassInfo::IsA(const std::type_info& type) const
{
    return *_id == type || std::ranges::any_of(_bases, [&](const BaseClass& base) {
        const ClassInfo* described = Find(*base.Id);
        // Of an undescribed base only its own type is known, so it is compared directly.
        return described ? described->IsA(type) : *base.Id == type;
    });
}

// Goes up one base at a time, because with several bases each step may change the address. A
// direct base is reached even when it has no description; what lies above it is not.
void* ClassInfo::Upcast(void* address, const std::type_info& type) const
{
    if (*_id == type)
        return address;
    for (const BaseClass& base : _bases) {
        if (*base.Id == type)
            return base.Upcast(address);
        if (const ClassInfo* described = Find(*base.Id))
            if (void* found = described->Upcast(base.Upcast(address), type))
                return found;
    }
    return nullptr;
}

std::vector<const MemberInfo*> ClassInfo::Members() const
{
    return InheritedThenOwn(*this, &ClassInfo::Members, _members);
}

std::vector<const MethodInfo*> ClassInfo::Methods() const
{
    return InheritedThenOwn(*this, &ClassInfo::Methods, _methods);
}

const MemberInfo* ClassInfo::FindMember(std::string_view name) const
{
    // The class's own members come first, so one of the same name hides the inherited one here,
    // while Members lists both.
    if (auto own = std::ranges::find(_members, name, &MemberInfo::Name); own != _members.end())
        return &*own;
    return AskBases(*this, [&](const ClassInfo& base) { return base.FindMember(name); });
}

const MethodInfo* ClassInfo::FindMethod(std::string_view name) const
{
    if (auto own = std::ranges::find(_methods, name, &MethodInfo::Name); own != _methods.end())
        return &*own;
    return AskBases(*this, [&](const ClassInfo& base) { return base.FindMethod(name); });
}

const void* ClassInfo::FindMark(const std::type_info& type) const
{
    // Matches the exact type of the mark, which is what lets the public template cast the pointer
    // back. Of two marks of one type on a class, the first added is found.
    for (const auto& [id, mark] : _marks)
        if (*id == type)
            return mark.get();
    return AskBases(*this, [&](const ClassInfo& base) { return base.FindMark(type); });
}

Ptr<Object> ClassInfo::Create() const
{
    if (!_create)
        throw StateError("{} cannot be made without arguments", _fullName);
    return _create();
}
