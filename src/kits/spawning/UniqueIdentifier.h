#pragma once

#include "engine/scene/Component.h"

/// Gives its object an identity that can be written down. A copy gets a new one.
class UniqueIdentifier : public Component {
public:
    const std::string& Id();
    /// Takes a new identity, as do the identifiers below this one.
    void Refresh();

private:
    std::string _id;
};

/// Marks an object whose textures were loaded along with an imported model.
class ImportedTextures : public Component {};
