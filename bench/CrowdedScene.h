/*
 * Builds one scene on first use and hands out its camera, so that every caller in a program draws
 * the same objects. TheScene runs BuildScene once, which copies a figure template into place and
 * then fills up the count with furniture and bare objects. MoveCamera goes through TheScene too,
 * so whichever is called first pays for the building.
 */
#pragma once

// The crowded scene that the frame's benchmarks draw: 5,000 objects, of which 300 are furniture, and 18 animated
// figures of 60 bones, seen by a camera that a player's pan turns about the middle.

#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "runtime/time/Clock.h"

#include <string>
#include <string_view>

namespace Crowded {

inline constexpr int ObjectCount = 5000;
inline constexpr int FurnitureCount = 300;
inline constexpr int FigureCount = 18;
inline constexpr int BoneCount = 60;
inline constexpr int BonesInLimb = 6;

// Fills rows along x, centred near the origin. With 5 in a row and a spacing of 3, index 7 is
// column 2 of row 1: (2 - 2.5, 0, 1 - 2.5) * 3 = (-1.5, 0, -4.5).
inline Vector3 PlaceOf(int index, int perRow, float spacing)
{
    return Vector3{index % perRow - perRow / 2.f, 0, index / perRow - perRow / 2.f} * spacing;
}

inline void AddSway(AnimationClip& clip, const std::string& path)
{
    for (const char axis : std::string_view("xyzw")) {
        Curve curve;
        // The sine makes one full turn over 30 keys, so the last key, at one second, equals the
        // first and the loop has no jump. The letter's character code shifts each axis's phase.
        for (int key = 0; key <= 30; ++key)
            curve.AddKey(key / 30.f, axis == 'w' ? 1 : 0.03f * std::sin(key * Math::Pi / 15 + axis));
        clip.SetCurve(path, std::string("localRotation.") + axis, curve);
    }
}

inline Handle<SceneObject> MakeFigure(Handle<Material> material)
{
    MeshData shape;
    shape.Append(MeshData::Sphere(35, 35), Matrix4::TRS({0, 0.9f, 0}, {}, {0.5f, 1.8f, 0.4f}));
    shape.BindPoses.resize(BoneCount);
    for (std::size_t vertex = 0; vertex < shape.Positions.size(); ++vertex) {
        // Stays at or below BoneCount - 2, as vertex is less than the size, so that bone + 1 is
        // still a valid index.
        const int bone = vertex * (BoneCount - 1) / shape.Positions.size();
        shape.BoneWeights.push_back({{bone, bone + 1}, {0.5f, 0.5f}});
    }

    const auto figure = SceneObject::CreateTemplate("Figure");
    const auto skin = figure->AddComponent<SkinnedMeshRenderer>();
    skin->SharedMesh = NewThing<Mesh>(shape);
    skin->SetSharedMaterial(material);
    const auto clip = NewThing<AnimationClip>(ClipData{.Wrap = WrapMode::Loop});
    for (int bone = 0; bone < BoneCount; ++bone) {
        // Every sixth bone hangs from the figure itself and the others from the bone before: 60
        // bones make ten chains of six.
        const auto object = SceneObject::Create(fmt::format("Bone {}", bone),
                                                bone % BonesInLimb ? skin->Bones.back() : figure->GetTransform());
        skin->Bones.push_back(object->GetTransform());
        AddSway(*clip, object->Path().substr(figure->Name().size() + 1));
    }
    figure->AddComponent<Animation>()->Clip = clip;
    return figure;
}

inline Handle<Camera> BuildScene()
{
    Clock::UseVirtual({});
    const auto material = NewThing<Material>("Diffuse");
    const auto figure = MakeFigure(material);
    for (int i = 0; i < FigureCount; ++i)
        Instantiate(figure, PlaceOf(i, 5, 3), {});

    const auto mesh = NewThing<Mesh>(MeshData::Sphere(6, 7));
    // Each figure takes 61 objects, itself and its bones, so 5000 - 18 * 61 = 3902 are left; the
    // first 300 get a mesh and 3602 stay bare.
    for (int i = 0; i < ObjectCount - FigureCount * (BoneCount + 1); ++i) {
        const auto object = SceneObject::Create();
        if (i >= FurnitureCount)
            continue;
        object->GetTransform()->SetPosition(PlaceOf(i, 17, 1));
        object->AddComponent<MeshFilter>()->SharedMesh = mesh;
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }

    const auto camera = SceneObject::Create()->AddComponent<Camera>();
    camera->GetTransform()->SetPosition({-12, 14, -12});
    camera->GetTransform()->LookAt({});
    return camera;
}

inline Camera& TheScene()
{
    static const Handle<Camera> camera = BuildScene();
    return *camera;
}

/// Turns the camera a little about the middle each frame, as a player's pan does, so that no frame can start from the
/// picture of the last.
inline void MoveCamera(int frame)
{
    // Swings between 215 and 235 degrees, at most half a degree a frame. Frame 0 gives 225, about
    // (-12, 14, -12), where BuildScene put the camera.
    const float angle = (225 + 10 * std::sin(frame * 0.05f)) * Math::Pi / 180;
    Transform& transform = *TheScene().GetTransform();
    transform.SetPosition({17 * std::sin(angle), 14, 17 * std::cos(angle)});
    transform.LookAt({});
}

}
