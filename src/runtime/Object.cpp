/*
 * Lets an object learn its shared owner while it is being constructed. A Construction announces
 * the storage and its owner through a thread-local pointer, so it must exist before the object's
 * constructor runs, and OwnerOf later hands out what that constructor stored.
 */
#include "runtime/Object.h"

#include "runtime/Ptr.h"

#include <utility>

namespace {
thread_local Construction* currentConstruction = nullptr;
}

// An object built elsewhere in the meantime fails the address check and leaves the owner for the
// right one.
Object::Object()
{
    Construction* construction = currentConstruction;
    const auto* address = reinterpret_cast<const std::byte*>(this);
    // Only the first object in the storage takes the owner: later ones are its members.
    if (construction && construction->_owner && address >= construction->_begin && address < construction->_end)
        _self = std::shared_ptr<Object>(std::exchange(construction->_owner, nullptr), this);
}

std::string Object::ToString() const
{
    return TypeName(typeid(*this));
}

Construction::Construction(std::shared_ptr<void> owner, const void* storage, std::size_t size)
    : _owner(std::move(owner)), _begin(static_cast<const std::byte*>(storage)), _end(_begin + size),
      _outer(std::exchange(currentConstruction, this))
{
}

Construction::~Construction()
{
    // Constructions nest, so they must end in reverse order for the outer one to become current
    // again.
    currentConstruction = _outer;
}

void Detail::ThrowAbsent(const char* signature)
{
    std::string_view text = signature;
    // Cuts the type out of the signature: "[with T = Door]" gives "Door".
    if (auto start = text.find("T = "); start != std::string_view::npos)
        text = text.substr(start + 4, text.rfind(']') - start - 4);
    throw NullError("Use of an absent or destroyed {}", text);
}

const std::weak_ptr<Object>& Detail::OwnerOf(const Object& object)
{
    const std::weak_ptr<Object>& self = object.WeakSelf();
    // True only for a pointer that was never set; an expired one still has its owner's identity
    // and passes.
    if (!std::weak_ptr<Object>().owner_before(self))
        throw StateError("{} refers to itself but was not made with New", TypeName(typeid(object)));
    return self;
}
