/*
 * Does the parts of a path walk that need no templates: renewing subscriptions, keeping the owner
 * of a part alive, and reading or writing the end. A binding's `Listening` list outlasts the
 * single walk. Each `Listen` claims the next place in it, and the destructor cuts off whatever was
 * not claimed.
 */
#include "kits/binding/SourcePath.h"

#include "runtime/reflection/ClassInfo.h"

#include <fmt/args.h>

PathWalk::PathWalk(std::vector<Listening>& listening, std::function<void()> onChange)
    : _listening(onChange ? &listening : nullptr), _onChange(std::move(onChange))
{
}

PathWalk::~PathWalk()
{
    // If the last walk listened at three links and this one got no further than the first, `_next`
    // is 1 and the other two subscriptions end here.
    if (_listening && _next < _listening->size())
        _listening->resize(_next);
}

void PathWalk::Listen(Observable& source, std::string_view name)
{
    if (Listening* entry = NextToRenew(&source, name))
        *entry = {&source, std::string(name), source.Watch(std::string(name), _onChange)};
}

void PathWalk::Listen(ObservableListBase& list)
{
    if (Listening* entry = NextToRenew(&list, {}))
        *entry = {&list, {}, list.Changed.Subscribe([onChange = _onChange](const ListChange&) { onChange(); })};
}

PathWalk::Listening* PathWalk::NextToRenew(const void* source, std::string_view name)
{
    if (!_listening)
        return nullptr;
    std::vector<Listening>& all = *_listening;
    _next = std::min(_next, all.size());
    const auto isSame = [&](const Listening& entry) {
        // An entry without a token is one whose subscribing failed, so it is not reused.
        return entry.Source == source && entry.Name == name && entry.Token;
    };
    const auto next = all.begin() + static_cast<std::ptrdiff_t>(_next++);
    const auto found = std::find_if(next, all.end(), isSame);
    // The blank entry is for the caller to fill at once; the pointer lasts only until the list
    // next changes.
    if (found == all.end())
        return &*all.emplace(next);
    // Moves the match up and keeps the others in order: with A, B, C and C wanted first, the list
    // becomes C, A, B. Null tells the caller that the subscription stands.
    std::rotate(next, found, found + 1);
    return nullptr;
}

void PathWalk::Enter(const Object& object)
{
    // An object held by value has no shared self, so `_whole` stays at the object around it.
    if (auto shared = object.WeakSelf().lock())
        _whole = std::move(shared);
}

void PathWalk::ArriveAtPart(const Object& part)
{
    Enter(part);
    // Points at the part but shares ownership of `_whole`.
    Result = Ptr<Object>(std::shared_ptr<Object>(_whole, const_cast<Object*>(&part)));
}

void PathWalk::ArriveAtLength(const std::string& text)
{
    // Counts the UTF-8 bytes that do not continue a character: "aé" has three bytes and gives 2.
    const auto startsCharacter = [](unsigned char byte) { return (byte & 0xC0) != 0x80; };
    Result = static_cast<int>(std::ranges::count_if(text, startsCharacter));
}

void PathWalk::ArriveAtMember(Object& owner, const std::string& name)
{
    const Instance instance = Instance::Of(owner);
    const MemberInfo* member = instance.Class ? instance.Class->FindMember(name) : nullptr;
    if (!member)
        throw KeyError("{} describes no member {}", owner.ToString(), name);
    if (Incoming)
        return member->Set(instance, *Incoming);
    Result = member->Get(instance);
    // An owner that is not observable is still read, but its changes go unnoticed.
    if (auto* observable = dynamic_cast<Observable*>(&owner))
        Listen(*observable, name);
}

SourcePath FormatPaths(std::string pattern, std::vector<SourcePath> paths)
{
    return [pattern = std::move(pattern), paths = std::move(paths)](Object& root, PathWalk& walk) {
        // A formatted text cannot be taken apart again, so writing does nothing.
        if (walk.Incoming)
            return;
        fmt::dynamic_format_arg_store<fmt::format_context> values;
        for (const SourcePath& path : paths) {
            path(root, walk);
            // Taken out and emptied, or a path that ends early would repeat the value of the one
            // before it.
            values.push_back(std::exchange(walk.Result, {}).value_or(Value()).ToString());
        }
        walk.Result = fmt::vformat(pattern, values);
    };
}
