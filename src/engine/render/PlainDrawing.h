#pragma once

#include "engine/math/Matrix4.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlName.h"

#include <map>
#include <vector>

class Camera;

/// The world of a camera as a plain program on the driver draws it, to measure the engine's frame against: the meshes
/// whose bounds its view touches on its layers, each in one call of all its triangles, the figures skinned in the
/// vertex stage from their bones' matrices uploaded every frame, every vertex lit with the engine's light and terms,
/// into a colour and depth target of its own. No softened edges, no kept picture, no widgets, no textures. Nothing
/// that it draws is shown.
class PlainDrawing {
public:
    PlainDrawing(int width, int height);

    /// Draws the camera's picture and waits until the driver has finished it.
    void Draw(const Camera& camera);
    /// Of the last picture.
    int Triangles() const { return _triangles; }
    int DrawCalls() const { return _drawCalls; }
    Image Read();

private:
    struct Stage {
        unsigned Name = 0;
        int ViewProjection = -1;
        int Light = -1;
        int Model = -1;
        int Bones = -1;

        /// Made once the context is open; it lives as long as the context.
        void Link(bool skinned);
    };
    /// The driver's copy of a mesh, made once however many draw it.
    struct Shape {
        Handle<Mesh> Owner;
        GlVertexArray Array;
        GlBuffer Vertices, Indices;
        int Count = 0;
    };

    Shape& ShapeOf(const Handle<Mesh>& mesh);
    void DrawShape(Shape& shape);

    int _width, _height;
    GlFramebuffer _frame;
    GlRenderbuffer _colour, _depth;
    Stage _rigid, _skinned;
    std::map<const Mesh*, Shape> _shapes;
    std::vector<Vector4> _palette;
    int _triangles = 0, _drawCalls = 0;
};
