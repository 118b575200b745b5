#pragma once

#include "runtime/Handle.h"

#include <string>

class Transform;

/// Where the things that characters carry come from. Each spawn gives none when there is no such thing.
class IPropSource {
public:
    virtual ~IPropSource() = default;

    virtual Handle<Transform> SpawnAnimationProps(const std::string& propsName) = 0;
    virtual void DespawnAnimationProps(Handle<Transform> props) = 0;
    virtual Handle<Transform> SpawnPropsProduct(const std::string& propsBundleName,
                                                const std::string& propsResourcePath) = 0;
    virtual void DespawnPropsProduct(Handle<Transform> props) = 0;
};
