#pragma once

#include "engine/scene/Component.h"

#include <memory>

class Gesture;
class TalikoStagepiece;

/// A developer scene's row of placeable objects, one of each kind of file: the art tool's models, saved objects and
/// pictures. Each gets its touch and path-finding colliders and its spots; a tap on one plays its clips and lifts it.
class StagepieceShowroom : public Component {
public:
    /// Templates of the art tool's models.
    std::vector<std::string> Models;
    /// Templates that are saved placeable objects: a root, a container and a positioner.
    std::vector<std::string> Saved;
    /// Shipped pictures.
    std::vector<std::string> Pictures;
    float Spacing = 2;

    const std::vector<std::unique_ptr<TalikoStagepiece>>& Pieces() const { return _pieces; }
    /// The one tapped last, or null.
    const TalikoStagepiece* Chosen() const { return _chosen; }

    ~StagepieceShowroom() override;

    void OnFingerTap(Ptr<Gesture> gesture);

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Place(const Handle<SceneObject>& object, const std::string& path);

    std::vector<std::unique_ptr<TalikoStagepiece>> _pieces;
    TalikoStagepiece* _chosen = nullptr;
};
