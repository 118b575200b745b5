/*
 * Keeps the figure's skeleton in one table and derives postures, bind poses, bone lists and clip
 * paths from it. Describe expands the table to one row a joint, which Of looks up by its number in
 * the enumeration. RestOf turns those places in the figure's space into a posture relative to the
 * parents, and ToFigureSpace multiplies a posture back into matrices, which Skin combines with the
 * bind poses to bend a mesh. The table must follow the order of Joint, with parents before their
 * children.
 */
#include "artbuild/figures/Skeleton.h"

#include "runtime/Collections.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace Art {
namespace {

using enum Joint;

struct Description {
    std::string Name; // with "#" for the letter of the side, when there are two
    Joint Parent;
    Vector3 Position;
    Vector3 MaleShift;
    Vector3 MaleScale = Vector3::One;
    Vector3 Along; // the direction of a limb, along which the male's scale lies
};

constexpr Vector3 Shoulder{0.141f, 1.386f, 0.01f}, Elbow{0.235f, 1.15f, 0.02f}, Wrist{0.305f, 0.92f, 0},
    Palm{0.318f, 0.845f, -0.003f};
// Shifts for a male's left side, where +x is outwards. Broader moves the arm out by 32 mm.
// Narrower moves the thigh in by 3 mm, and its negative multiples move the calf out by 12 mm and
// the foot and toes by 24 mm.
constexpr Vector3 HeadPivot{0, 1.585f, 0.008f}, Broader{0.032f, 0.005f, 0}, Narrower{-0.003f, 0, 0};

constexpr Vector3 Flipped(Vector3 point)
{
    return point.WithX(-point.X);
}

// A row with "#" describes the left joint and yields two, the left and then the right with x
// flipped, just as the enumeration pairs them. A row out of place would shift the joints after it
// to wrong numbers.
std::vector<Description> Describe()
{
    const Description rows[] = {
        {"Bip01", Count, {0, 1, 0}},
        {"Bip01 Pelvis", Root, {0, 1, 0}},
        {"Bip01 Spine", Pelvis, {0, 1.08f, 0.01f}},
        {"Bip01 Spine1", Spine, {0, 1.18f, 0.01f}},
        {"Bip01 Spine2", Spine1, {0, 1.29f, 0.01f}},
        {"Bip01 Neck", Spine2, {0, 1.485f, 0.012f}},
        {"Bip01 Head", Neck, HeadPivot},
        {"Bip01 HeadNub", Head, {0, 1.79f, 0.008f}},
        {"Bip01 # Clavicle", Spine2, {0.025f, 1.43f, 0.01f}},
        {"Bip01 # UpperArm", ClavicleL, Shoulder, Broader},
        {"Bip01 # Forearm", UpperArmL, Elbow, Broader},
        {"Bip01 # Hand", ForearmL, Wrist, Broader},
        {"Bip01 # Thigh", Pelvis, {0.082f, 0.955f, 0}, Narrower},
        {"Bip01 # Calf", ThighL, {0.078f, 0.52f, 0}, -Narrower * 4},
        {"Bip01 # Foot", CalfL, {0.075f, 0.075f, 0.015f}, -Narrower * 8},
        {"Bip01 # Toe0", FootL, {0.075f, 0.018f, -0.1f}, -Narrower * 8},
        {"Hips", Pelvis, {0, 1, 0}, {}, {0.99f, 1, 1}},
        {"Waist", Spine, {0, 1.12f, 0}, {}, {1.33f, 1, 1.25f}},
        {"Ribs", Spine1, {0, 1.22f, 0}, {}, {1.3f, 1, 1.18f}},
        {"Chest", Spine2, {0, 1.35f, 0.01f}, {}, {1.22f, 1.1f, 1.14f}},
        {"Bust", Spine2, {0, 1.3f, 0.01f}, {0, 0, 0.034f}, {1.22f, 1, 1.16f}},
        {"Throat", Neck, {0, 1.52f, 0.008f}, {}, {1.2f, 1, 1.14f}},
        {"Biceps #", UpperArmL, Shoulder, Broader, {1.24f, 1.24f, 1}, Elbow - Shoulder},
        {"Wrist #", ForearmL, Elbow, Broader, {1.22f, 1.22f, 1}, Wrist - Elbow},
        {"Skirt #", Pelvis, {0.082f, 0.955f, 0}},
        {"BagHook", HandL, Palm, Broader},
        {"dummy_head_new", Head, HeadPivot},
        {"Eye #", Face, {0.034f, 1.6655f, -0.083f}},
        {"Lid #", Face, {0.034f, 1.6665f, -0.083f}},
        {"Brow #", Face, {0.036f, 1.695f, -0.082f}},
        {"LipCorner #", Face, {0.021f, 1.599f, -0.084f}},
        {"Jaw", Face, {0, 1.58f, -0.07f}},
        {"Money", HandR, Flipped(Palm)},
        {"CleanStick", HandR, Flipped(Palm)},
        {"Hanger", HandR, Flipped(Palm)},
        {"Box", HandR, Flipped(Palm)},
        {"ShoesBox", HandR, Flipped(Palm)},
        {"Magazine", HandL, Palm},
        {"CosmeticBox", HandL, Palm},
        {"Bag", ForearmL, Palm},
        {"Basket", ForearmL, Palm},
    };
    std::vector<Description> joints;
    for (const Description& row : rows) {
        joints.push_back(row);
        if (!Strings::Contains(row.Name, "#"))
            continue;
        // The row names the left parent, which is already in `joints`. If that lies at x > 0 it
        // has a right twin one number on, so the right forearm hangs from UpperArmR; a parent on
        // the middle line, such as Spine2 for the clavicles, serves both sides.
        const bool parentIsPaired = joints.at(Index(row.Parent)).Position.X > 0;
        joints.back().Name = Strings::Replace(row.Name, "#", "L");
        joints.push_back({Strings::Replace(row.Name, "#", "R"), OnSide(row.Parent, parentIsPaired),
                          Flipped(row.Position), Flipped(row.MaleShift), row.MaleScale, Flipped(row.Along)});
    }
    return joints;
}

const Description& Of(Joint joint)
{
    static const std::vector<Description> joints = Describe();
    return joints.at(Index(joint));
}

Posture RestOf(Sex sex)
{
    const auto place = [&](Joint joint) {
        return Of(joint).Position + (sex == Sex::Male ? Of(joint).MaleShift : Vector3::Zero);
    };
    // The root's parent in the table is Count, which has no row to look up, so the root is placed
    // apart from the loop and gets -1.
    Posture posture = {{Of(Root).Name, -1, place(Root)}};
    for (int index = 1; index < Index(Count); ++index) {
        const Joint joint = Joint(index), parent = Of(joint).Parent;
        // The offset between two places in the figure's space is turned into the parent's space.
        // Scale is not divided out, which holds because no joint with a MaleScale is the parent of
        // another.
        const Quaternion toParent = Skeleton::RestRotation(parent).Inverse();
        posture.push_back({Of(joint).Name, Index(parent), toParent * (place(joint) - place(parent)),
                           toParent * Skeleton::RestRotation(joint),
                           sex == Sex::Male ? Of(joint).MaleScale : Vector3::One});
    }
    return posture;
}

/// The head is modelled to life, and shown a little larger so that a face reads from afar.
Posture WithLargerHead(Posture posture)
{
    posture[Index(Head)].Scale = Vector3::One * 1.09f;
    // Scaling works from the head's pivot at 1.585, so the nub, 0.205 above it, would rise by
    // about 0.018. The drop takes back 0.014 of that.
    posture[Index(Head)].Position.Y -= 0.014f;
    return posture;
}

} // namespace

const Posture& Skeleton::Rest(Sex sex)
{
    static const Posture female = WithLargerHead(RestOf(Sex::Female)), male = WithLargerHead(RestOf(Sex::Male));
    return sex == Sex::Male ? male : female;
}

const std::vector<Matrix4>& Skeleton::BindPoses()
{
    // Taken from the plain female posture, without the larger head, because that is how the meshes
    // are modelled. Against these poses Rest enlarges the head, and the male posture broadens the
    // same meshes.
    static const std::vector<Matrix4> poses = Mapped(ToFigureSpace(RestOf(Sex::Female)), &Matrix4::Inverse);
    return poses;
}

Vector3 Skeleton::RestPosition(Joint joint)
{
    return Of(joint).Position;
}

Quaternion Skeleton::RestRotation(Joint joint)
{
    // A heel moves the toes by (h, 0, -h) in the foot's space, which must come out as down and back.
    if (joint == FootL || joint == FootR)
        return Quaternion::LookRotation(Vector3::Back, Vector3::Left);
    // Only the biceps and wrist joints have an Along. Their z axis runs down the limb, so a male
    // scale of {1.24, 1.24, 1} thickens the arm without making it longer.
    return Quaternion::LookRotation(Of(joint).Along, Vector3::Forward);
}

Joint Skeleton::Mirrored(Joint joint)
{
    const float x = Of(joint).Position.X;
    // BagHook and the props lie off the middle but have no twin, so they stay themselves; a step
    // to the next number would turn BagHook into Face. Joints at x = 0 mirror to themselves, and
    // the others step to their neighbour in the pair.
    return joint == BagHook || joint >= Money || x == 0 ? joint : OnSide(joint, x > 0 ? 1 : -1);
}

Vector3 Skeleton::Grip(int side)
{
    return side == 0 ? Palm : Flipped(Palm);
}

std::vector<Matrix4> Skeleton::ToFigureSpace(const Posture& posture)
{
    std::vector<Matrix4> matrices;
    for (const Bone& bone : posture) {
        const Matrix4 local = Matrix4::TRS(bone.Position, bone.Rotation, bone.Scale);
        // The parent's matrix is already there because parents come first; a posture in another
        // order would make at() throw.
        matrices.push_back(bone.Parent < 0 ? local : matrices.at(bone.Parent) * local);
    }
    return matrices;
}

std::vector<Bone> Skeleton::BodyBones(Sex sex)
{
    // The bones before Face form the front of the list, so their parent numbers stay valid without
    // change.
    return {Rest(sex).begin(), Rest(sex).begin() + Index(Face)};
}

std::vector<Bone> Skeleton::HeadBones()
{
    std::vector<Bone> bones(Rest().begin() + Index(Face), Rest().begin() + Index(Jaw) + 1);
    // Face becomes bone 0 and loses its parent, which is not in this list. The others hang
    // directly from Face, so they get 0. A joint added to this range under another parent would
    // need its own number here.
    for (Bone& bone : bones)
        bone.Parent = bone.Parent == Index(Face) ? 0 : -1;
    return bones;
}

std::string Skeleton::ClipPath(Joint joint)
{
    if (joint == Root)
        return "Body/" + Of(Root).Name;
    // Climbs through the parents to the root, so a path reads from the root down. Before Face
    // comes one more level, "Head", which is no joint of the table.
    return ClipPath(Of(joint).Parent) + (joint == Face ? "/Head/" : "/") + Of(joint).Name;
}

// `joints` holds a matrix in the figure's space for each joint, as ToFigureSpace gives them; a
// shorter list throws. The weights must still name joints, not the places that Piece::ToPart
// writes. They are cleared at the end, since the vertices are already bent.
MeshData Skeleton::Skin(MeshData mesh, const std::vector<Matrix4>& joints)
{
    std::vector<Matrix4> moves = BindPoses();
    for (size_t joint = 0; joint < moves.size(); ++joint)
        moves[joint] = joints.at(joint) * moves[joint];
    for (size_t vertex = 0; vertex < mesh.BoneWeights.size(); ++vertex) {
        const auto& [bones, weights] = mesh.BoneWeights[vertex];
        Vector3 position, normal;
        for (size_t i = 0; i < bones.size(); ++i) {
            position += moves[bones[i]].MultiplyPoint3x4(mesh.Positions[vertex]) * weights[i];
            normal += moves[bones[i]].MultiplyVector(mesh.Normals[vertex]) * weights[i];
        }
        mesh.Positions[vertex] = position;
        // A blend of differently turned normals comes out shorter than 1, so the length is
        // restored.
        mesh.Normals[vertex] = normal.Normalized();
    }
    mesh.BoneWeights.clear();
    return mesh;
}

BoneWeight On(Joint joint)
{
    return {{Index(joint)}, {1}};
}

BoneWeight Blend(const BoneWeight& from, const BoneWeight& to, float t)
{
    if (t <= 0 || t >= 1)
        return t <= 0 ? from : to;
    // Adding up by joint lets one that is in both weights count once, with its shares summed.
    std::array<float, Index(Count)> shares = {};
    for (size_t i = 0; i < from.Bones.size(); ++i) {
        shares[from.Bones[i]] += from.Weights[i] * (1 - t);
        shares[to.Bones[i]] += to.Weights[i] * t;
    }
    BoneWeight blend;
    float total = 0;
    for (size_t i = 0; i < blend.Bones.size(); ++i) {
        const auto strongest = std::ranges::max_element(shares);
        blend.Bones[i] = int(strongest - shares.begin());
        // Setting the share taken to 0 makes the next round find the next strongest. From one
        // joint to another at t = 0.25 this picks 0.75, then 0.25; the slots left over get joint 0
        // with weight 0.
        total += blend.Weights[i] = std::exchange(*strongest, 0);
    }
    // Shares that found no slot are dropped, so the rest are scaled to add up to 1 again.
    for (float& weight : blend.Weights)
        weight /= total;
    return blend;
}

} // namespace Art
