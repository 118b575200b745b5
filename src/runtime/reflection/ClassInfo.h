#pragma once

#include "runtime/Value.h"

#include <functional>
#include <span>

class ClassInfo;

/// An object or record together with the description of its class. It does not keep it alive.
struct Instance {
    void* Address = nullptr;
    const ClassInfo* Class = nullptr;

    /// Described by the object's own class; `Class` is null when that has no description.
    template <class T> static Instance Of(T& target);

    /// The object, or the boxed record, that a value holds.
    static Instance Of(const Value& value);
};

/// A field or property that can be reached by name. Its instance may be of any class derived from its own.
class MemberInfo {
public:
    std::string Name;
    const TypeInfo* Type = nullptr;
    const ClassInfo* Owner = nullptr;

    /// Both take the address of the `Owner` part of an instance. A computed property has no writer.
    std::function<Value(void*)> Reader;
    std::function<void(void*, const Value&)> Writer;

    bool CanWrite() const { return Writer != nullptr; }
    Value Get(Instance instance) const;

    /// Converts the value to the member's type.
    void Set(Instance instance, const Value& value) const;
};

/// A method that can be called by name.
class MethodInfo {
public:
    std::string Name;
    std::vector<const TypeInfo*> Parameters;
    const ClassInfo* Owner = nullptr;
    std::function<Value(void*, std::span<const Value>)> Caller;

    /// Converts the arguments. Surplus ones are ignored; too few throw `ArgumentError`.
    Value Call(Instance instance, std::span<const Value> arguments = {}) const;
};

/// What templates, bindings and JSON may reach in a class, as its `DESCRIBE` block (Describe.h) lists it.
/// Descriptions are complete before `main` starts, and may be read from any thread.
class ClassInfo {
public:
    struct BaseClass {
        const std::type_info* Id;
        void* (*Upcast)(void*);
    };

    /// Null when the class has no description.
    static const ClassInfo* Find(const std::type_info& type);
    static const ClassInfo* Find(const Object& object) { return Find(typeid(object)); }

    /// By full name ("A::B" or "A.B"), or by simple name when only one class has it.
    static const ClassInfo* Find(std::string_view name);

    /// Throws `KeyError` when the class has no description.
    static const ClassInfo& Get(const std::type_info& type);
    static const std::vector<const ClassInfo*>& All();

    const std::type_info& Id() const { return *_id; }
    const std::string& Name() const { return _name; }
    const std::string& FullName() const { return _fullName; }

    /// The direct bases and interfaces, in the order described. They need no description of their own.
    const std::vector<BaseClass>& Bases() const { return _bases; }

    /// This class and then its described ancestors, depth first.
    std::vector<const ClassInfo*> Lineage() const;
    bool IsA(const std::type_info& type) const;

    /// The address of the `type` part of an instance of this class, or null.
    void* Upcast(void* address, const std::type_info& type) const;

    /// In the order described, inherited ones first.
    std::vector<const MemberInfo*> Members() const;
    std::vector<const MethodInfo*> Methods() const;

    /// Null when neither the class nor an ancestor has one of that name.
    const MemberInfo* FindMember(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;

    /// The mark of that type on this class or its nearest ancestor, or null.
    template <class M> const M* FindMark() const { return static_cast<const M*>(FindMark(typeid(M))); }

    /// Whether it is an `Object` that can be made without arguments.
    bool CanCreate() const { return _create != nullptr; }
    Ptr<Object> Create() const;

private:
    template <class> friend class ClassDescriber;

    explicit ClassInfo(const std::type_info& type);
    static ClassInfo& Register(const std::type_info& type);
    const void* FindMark(const std::type_info& type) const;

    const std::type_info* _id;
    std::string _fullName;
    std::string _name;
    std::vector<BaseClass> _bases;
    std::vector<MemberInfo> _members;
    std::vector<MethodInfo> _methods;
    std::vector<std::pair<const std::type_info*, std::shared_ptr<const void>>> _marks;
    Ptr<Object> (*_create)() = nullptr;
};

template <class T> Instance Instance::Of(T& target)
{
    if constexpr (std::is_same_v<T, Value>)
        return Of(std::as_const(target));
    else if constexpr (std::is_polymorphic_v<T>)
        return {const_cast<void*>(dynamic_cast<const void*>(&target)), ClassInfo::Find(typeid(target))};
    else
        return {const_cast<std::remove_const_t<T>*>(&target), ClassInfo::Find(typeid(T))};
}

/// Lets a class's description reach its private members: `friend Description<SlotView>;`.
template <class T> struct Description;
