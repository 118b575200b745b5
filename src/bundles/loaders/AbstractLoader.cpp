// TODO: not built yet
#include "bundles/loaders/AbstractLoader.h"

#include <map>

namespace Vessa::Loader {

Ptr<AbstractLoader>& AbstractLoader::Slot(std::type_index type, const std::string& identifier)
{
    static std::map<std::pair<std::type_index, std::string>, Ptr<AbstractLoader>> loaders;
    Ptr<AbstractLoader>& loader = loaders[{type, identifier}];
    if (loader && loader->Unloaded())
        loader = nullptr;
    return loader;
}

/// Without archives there is nothing to load: the load ends at once, with nothing.
Routine AbstractLoader::Load()
{
    _isStarted = true;
    _progress = 1;
    co_return;
}

void AbstractLoader::Unload()
{
    _isUnloaded = true;
}

}
