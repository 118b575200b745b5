#pragma once

#include "runtime/ObservableList.h"
#include "runtime/Property.h"

#include <optional>

// The source of a binding is a chain of links, checked by the compiler:
//
//     &ShopViewModel::Player, &PlayerData::Level
//
// A link is a property, a field, a getter, a lambda that takes the object before it, or one of the links below.
// The chain listens at every property on the way and is walked again whenever one of them notifies.

/// The number of entries of a list.
struct ItemCount {};

/// An entry of a list; absent beyond its end.
struct ItemAt {
    int Index = 0;
};

/// The number of characters of a text.
struct TextLength {};

/// A described member whose name is known only at run time. It ends the chain.
struct MemberNamed {
    std::string Name;
};

/// A getter or plain field whose changes are announced by hand under `Name`.
template <class Link> struct Announced {
    std::string Name;
    Link Member;
};
template <class Link> Announced(const char*, Link) -> Announced<Link>;

/// One walk along a source path, to read its end or to write it.
class PathWalk {
public:
    /// What a binding listens to, kept from walk to walk so that an unchanged link keeps its place among the
    /// subscribers.
    struct Listening {
        const void* Source = nullptr;
        std::string Name;
        Subscription Token;
    };

    /// A walk that reads. With `onChange` it also brings `listening` up to date.
    PathWalk(std::vector<Listening>& listening, std::function<void()> onChange);
    /// A walk that writes.
    explicit PathWalk(const Value& incoming) : Incoming(&incoming) {}
    ~PathWalk();

    /// Empty when a link on the way was absent.
    std::optional<Value> Result;
    const Value* Incoming = nullptr;

    void Listen(Observable& source, std::string_view name);
    void Listen(ObservableListBase& list);
    /// Notes the shared object that the walk is inside of.
    void Enter(const Object& object);
    /// An object held by value, such as a list, lives as long as the one that it is a part of.
    void ArriveAtPart(const Object& part);
    void ArriveAtLength(const std::string& text);
    void ArriveAtMember(Object& owner, const std::string& name);

private:
    Listening* NextToRenew(const void* source, std::string_view name);

    std::vector<Listening>* _listening = nullptr;
    std::function<void()> _onChange;
    std::size_t _next = 0;
    std::shared_ptr<Object> _whole;
};

using SourcePath = std::function<void(Object& root, PathWalk& walk)>;

namespace Detail {

template <class T> inline constexpr bool IsAnnounced = false;
template <class Link> inline constexpr bool IsAnnounced<Announced<Link>> = true;

template <class Owner, class Link, class... Rest>
void Follow(PathWalk& walk, Owner& owner, const Link& link, const Rest&... rest);

template <class T> void Arrive(PathWalk& walk, T& member)
{
    using Plain = std::remove_const_t<T>;
    if constexpr (AnyProperty<Plain>) {
        if (!walk.Incoming)
            walk.Result = Value::From(member.Get());
        else if constexpr (!std::is_const_v<T>)
            member = walk.Incoming->To<typename T::ValueType>();
    } else if constexpr (std::is_base_of_v<Object, Plain>) {
        walk.ArriveAtPart(member);
    } else {
        if (!walk.Incoming)
            walk.Result = Value::From(member);
        else if constexpr (std::is_copy_assignable_v<T>)
            member = walk.Incoming->To<T>();
    }
}

/// Goes on from a member that has been reached, through whatever holds its value.
template <class T, class... Rest> void Pass(PathWalk& walk, T&& member, const Rest&... rest)
{
    using Plain = std::remove_cvref_t<T>;
    if constexpr (sizeof...(Rest) == 0) {
        Arrive(walk, member);
    } else if constexpr (AnyProperty<Plain>) {
        Pass(walk, member.Get(), rest...);
    } else if constexpr (requires { static_cast<bool>(member), *member; }) {
        if (const Plain held = member)
            Follow(walk, *held, rest...);
    } else {
        Follow(walk, member, rest...);
    }
}

template <class Owner, class Link, class... Rest>
void Follow(PathWalk& walk, Owner& owner, const Link& link, const Rest&... rest)
{
    if constexpr (std::is_base_of_v<Object, Owner>)
        walk.Enter(owner);
    if constexpr (std::is_same_v<Link, ItemCount> || std::is_same_v<Link, ItemAt>) {
        if constexpr (std::is_base_of_v<ObservableListBase, Owner>)
            walk.Listen(const_cast<std::remove_const_t<Owner>&>(owner));
        const int count = static_cast<int>(owner.end() - owner.begin());
        if constexpr (std::is_same_v<Link, ItemCount>)
            walk.Result = count;
        else if (link.Index >= 0 && link.Index < count)
            Pass(walk, owner[link.Index], rest...);
    } else if constexpr (std::is_same_v<Link, TextLength>) {
        walk.ArriveAtLength(owner);
    } else if constexpr (std::is_same_v<Link, MemberNamed>) {
        walk.ArriveAtMember(owner, link.Name);
    } else if constexpr (IsAnnounced<Link>) {
        Follow(walk, owner, link.Member, rest...);
        walk.Listen(owner, link.Name);
    } else {
        auto&& member = std::invoke(link, owner);
        Pass(walk, member, rest...);
        if constexpr (AnyProperty<std::remove_cvref_t<decltype(member)>>)
            walk.Listen(member.Owner(), member.Name());
    }
}

}

/// The path from a `Root` along the links. A root of another class counts as absent.
template <class Root, class... Links> SourcePath MakePath(Links... links)
{
    return [links...](Object& object, PathWalk& walk) {
        if (auto* root = dynamic_cast<Root*>(&object))
            Detail::Pass(walk, *root, links...);
    };
}

/// Several paths put into one text by a pattern such as "{0}/{1}".
SourcePath FormatPaths(std::string pattern, std::vector<SourcePath> paths);
