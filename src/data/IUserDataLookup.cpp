/*
 * Keeps one replaceable function that yields the player's data, and calls it anew on each request.
 */
#include "data/IUserDataLookup.h"

namespace {

std::function<Ptr<IUserDataLookup>()>& TheSource()
{
    // Built on first use, so SetSource also works during static initialisation.
    static std::function<Ptr<IUserDataLookup>()> source;
    return source;
}

}

Ptr<IUserDataLookup> IUserDataLookup::Instance()
{
    return TheSource() ? TheSource()() : nullptr;
}

void IUserDataLookup::SetSource(std::function<Ptr<IUserDataLookup>()> source)
{
    TheSource() = std::move(source);
}
