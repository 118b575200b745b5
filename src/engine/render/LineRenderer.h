#pragma once

#include "engine/render/BatchRenderer.h"

/// Draws lines as ribbons that face the camera.
class LineRenderer : public BatchRenderer {
public:
    std::vector<Vector3> Points;
    /// The points are pairs, each a line of its own, instead of one path.
    bool Separate = false;
    /// Joins the end of the path to its start.
    bool Loop = false;
    bool UseWorldSpace = true;
    float Width = 0.05f;
    /// Keeps lines equally thick on the screen at any distance.
    bool WidthInPixels = false;
    Color Tint = Color::White;

    /// Makes the points the twelve edges of a box.
    void SetBox(const Bounds& box);

    Bounds WorldBounds() override;

protected:
    void Prepare(const Camera& camera) override;
    Matrix4 Placement() override;

private:
    Vector3 WorldPoint(std::size_t index) const;
    void AddSegment(const Camera& camera, Vector3 from, Vector3 to);
};
