#pragma once

#include "assets/plix/BlockResource.h"

#include <memory>
#include <optional>

namespace Vessa::Plix {

using SharedVertices = std::shared_ptr<std::vector<Vector3>>;

/// One slider of a mesh, with the shapes that it moves through.
class MorphChannelBlock : public BlockResource {
public:
    struct Target {
        float Percentage = 0;
        SharedVertices Vertices; ///< Null when the file gave none.
        std::optional<std::string> Reference; ///< The MorphChannelReferenceBlock that supplies the vertices.
    };

    std::string ChannelName;
    std::vector<Target> Targets;
    bool IsReference = false;

    std::string_view ClassName() const override { return "MorphChannelBlock"; }

protected:
    void DeserializeCore(BlockReader& reader) override;
};

/// A shape that several channels may name as their target.
class MorphChannelReferenceBlock : public BlockResource {
public:
    SharedVertices Vertices;

    std::string_view ClassName() const override { return "MorphChannelReferenceBlock"; }

protected:
    void DeserializeCore(BlockReader& reader) override;
};

} // namespace Vessa::Plix
