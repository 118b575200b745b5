/*
 * Finds the named bones of the head and body packages, joins the two into one skeleton, sorts the
 * bones into body-part groups and puts capsule colliders on them. BindAndCharacterizeBones drives
 * the joining, grouping and colliders, and needs both Head and Body set. CacheBones separately
 * keeps handles to the face and leg bones and reports whether the legs are complete. Lookups by
 * name tolerate an absent package or bone by giving an empty handle.
 */
#include "characters/rig/Character.h"
#include "assets/vorn/VornLoader.h"
#include "assets/vorn/VornRootComponent.h"
#include "engine/physics/Body.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/text/Strings.h"

namespace Vessa::Vorn {

// Each entry spans a capsule from one bone to another with a fixed radius. An empty second name
// means the capsule has no span and sits on the first bone alone.
const std::vector<Character::CharacterColliderBone>& Character::CharacterColliderBones()
{
    static const std::vector<CharacterColliderBone> bones = {
        {SPINE, SPINE1, 0.15f},
        {SPINE1, SPINE2, 0.15f},
        {BREAST, "", 0.17f},
        {HEAD, HEAD_NUB, 0.15f},
        {HEAD_NUB, "", 0.1f},
        {LEFT_UPPER_ARM, LEFT_FOREARM, 0.05f},
        {LEFT_FOREARM, LEFT_HAND, 0.05f},
        {RIGHT_UPPER_ARM, RIGHT_FOREARM, 0.05f},
        {RIGHT_FOREARM, RIGHT_HAND, 0.05f},
        {LEFT_THIGH, LEFT_CALF, 0.1f},
        {LEFT_CALF, LEFT_FOOT, 0.05f},
        {RIGHT_THIGH, RIGHT_CALF, 0.1f},
        {RIGHT_CALF, RIGHT_FOOT, 0.05f},
    };
    return bones;
}

Handle<Transform> Character::FindBone(const std::string& name, const Handle<VornRootComponent>& package)
{
    return package ? package->Bones.ValueOr(name) : Handle<Transform>();
}

// Packages are searched in the order given and the first match wins, ignoring letter case.
Handle<SceneObject> Character::FindVisualObject(const std::string& name,
                                                const std::vector<Handle<VornRootComponent>>& packages)
{
    for (const Handle<VornRootComponent>& package : packages) {
        if (!package)
            continue;
        for (const Handle<SceneObject>& object : package->VisualObjects)
            if (object && Strings::EqualsIgnoreCase(object->Name(), name))
                return object;
    }
    return {};
}

// Returns true only when all ten leg bones are found. Missing face bones or eye meshes do not make
// it fail.
bool Character::CacheBones()
{
    struct Leg {
        Handle<Transform>& Bone;
        const char* Name;
    };
    const Leg legs[] = {
        {LeftToe, LEFT_TOE},
        {LeftFoot, LEFT_FOOT},
        {LeftCalf, LEFT_CALF},
        {LeftCalfTwist, LEFT_CALF_TWIST},
        {LeftThigh, LEFT_THIGH},
        {RightToe, RIGHT_TOE},
        {RightFoot, RIGHT_FOOT},
        {RightCalf, RIGHT_CALF},
        {RightCalfTwist, RIGHT_CALF_TWIST},
        {RightThigh, RIGHT_THIGH},
    };
    // Without both packages every cached handle is dropped, so none is left pointing into a
    // package that has gone.
    if (!Body || !Head) {
        for (const Leg& leg : legs)
            leg.Bone = {};
        UpperTooth = LowerTooth = Tongue = LeftEye = RightEye = {};
        LeftEyeMesh = RightEyeMesh = {};
        leftLegTransforms.clear();
        rightLegTransforms.clear();
        return false;
    }
    const Handle<VornRootComponent> head = Head->VornComponent, body = Body->VornComponent;
    // Only empty handles are looked up, so a repeated call keeps the bones it already has.
    const auto fill = [](Handle<Transform>& bone, const char* name, const Handle<VornRootComponent>& package) {
        if (!bone)
            bone = FindBone(name, package);
    };
    fill(UpperTooth, UPPER_TOOTH, head);
    fill(LowerTooth, LOWER_TOOTH, head);
    fill(Tongue, TONGUE, head);
    fill(LeftEye, LEFT_EYE, head);
    fill(RightEye, RIGHT_EYE, head);
    if (!LeftEyeMesh)
        LeftEyeMesh = FindVisualObject(LEFT_EYE_MESH, {head});
    if (!RightEyeMesh)
        RightEyeMesh = FindVisualObject(RIGHT_EYE_MESH, {head});

    std::vector<std::string> missing;
    for (const Leg& leg : legs) {
        fill(leg.Bone, leg.Name, body);
        if (!leg.Bone)
            missing.emplace_back(leg.Name);
    }
    if (missing.empty()) {
        // The rest positions are read from the toes' current pose on each successful call, so the
        // toes should be unposed at that moment. The twist bones are required but are not part of
        // the thigh-to-toe chains.
        _leftToeRest = LeftToe->LocalPosition();
        _rightToeRest = RightToe->LocalPosition();
        leftLegTransforms = {LeftThigh, LeftCalf, LeftFoot, LeftToe};
        rightLegTransforms = {RightThigh, RightCalf, RightFoot, RightToe};
        return true;
    }
    VessaDebugTrace::TaggedError("Character", "Avatar: CacheBones() Cannot find bones: {0}",
                                 Strings::Join(", ", missing));
    return false;
}

// The body is bound and parented first because the head is attached to it. Layers are set before
// the colliders are made, since each capsule copies the layer of its bone.
void Character::BindAndCharacterizeBones()
{
    const Handle<VornRootComponent> head = Head->VornComponent, body = Body->VornComponent;
    const int layer = GetObject()->Layer();
    body->ApplySkinBind();
    SetParent(body->GetTransform(), GetTransform(), false);
    RecursiveSetLayer(body->GetTransform(), layer);
    body->GetObject()->SetActive(true);

    head->ParentNode = HEAD;
    head->AttachTo(body);
    head->ApplySkinBind();
    RecursiveSetLayer(head->GetTransform(), layer);
    head->GetObject()->SetActive(true);

    CharacterizeBones(head->Bones, body->Bones);
    // The leading :: names the physics component, because the member Body hides that name inside
    // the class. Being kinematic and without gravity, it leaves movement to the transforms.
    const Handle<::Body> rigidBody = GetObject()->GetOrAddComponent<::Body>();
    rigidBody->IsKinematic = true;
    rigidBody->UseGravity = false;
    AddColliderToBones(body);
    AddColliderToBones(head);
}

// Walks the tree depth first with its own stack. A node missing from the map is not passed to the
// action, but its children are still visited. The start must not be null.
void Character::Traverse(const Handle<Transform>& start, const CaseBlindMap<Handle<Transform>>& bones,
                         const std::function<void(const Handle<Transform>&)>& action)
{
    std::vector<Handle<Transform>> stack{start};
    while (!stack.empty()) {
        const Handle<Transform> bone = stack.back();
        stack.pop_back();
        if (bones.contains(bone->Name()))
            action(bone);
        for (const Handle<Transform>& child : bone->Children())
            stack.push_back(child);
    }
}

void Character::CharacterizeBones(const CaseBlindMap<Handle<Transform>>& head,
                                  const CaseBlindMap<Handle<Transform>>& body)
{
    const auto under = [](CaseBlindMap<Handle<Transform>>& group, const CaseBlindMap<Handle<Transform>>& bones,
                          const char* root) {
        if (const Handle<Transform> start = bones.ValueOr(root))
            Traverse(start, bones, [&](const Handle<Transform>& bone) { group.insert_or_assign(bone->Name(), bone); });
    };
    HeadBones = {};
    // A "dummy_head" in the body map takes precedence, and the head map is then not used for this
    // group.
    if (body.contains("dummy_head")) {
        under(HeadBones, body, "dummy_head");
    } else {
        under(HeadBones, head, "dummy_head");
        under(HeadBones, head, "dummy_head_new");
    }
    LowerBodyBones = {};
    under(LowerBodyBones, body, LEFT_THIGH);
    under(LowerBodyBones, body, RIGHT_THIGH);
    // These two are added singly, because walking down from them would pull their whole subtree
    // into the lower body.
    for (const char* name : {PELVIS, ROOT})
        if (const Handle<Transform> bone = body.ValueOr(name))
            LowerBodyBones.insert_or_assign(name, bone);
    LeftArmBones = {};
    under(LeftArmBones, body, LEFT_CLAVICLE);
    RightArmBones = {};
    under(RightArmBones, body, RIGHT_CLAVICLE);
    // The upper body is what remains, so it must be worked out last. From pelvis, left thigh,
    // spine and left clavicle, only the spine stays here.
    UpperBodyBones = body;
    for (const auto* group : {&HeadBones, &LowerBodyBones, &LeftArmBones, &RightArmBones})
        for (const auto& [name, bone] : *group)
            UpperBodyBones.erase(name);
}

// The same table serves both packages: entries whose bones are not in this one are skipped. Each
// call creates new capsules, so it should run once per package.
void Character::AddColliderToBones(const Handle<VornRootComponent>& package)
{
    for (const CharacterColliderBone& entry : CharacterColliderBones()) {
        const Handle<Transform> from = FindBone(entry.From, package);
        if (!from)
            continue;
        const Handle<Transform> to = entry.To.empty() ? from : FindBone(entry.To, package);
        if (!to)
            continue;
        const Handle<SceneObject> holder = SceneObject::Create("Capsule_" + from->GetObject()->Name(), from);
        holder->SetLayer(from->GetObject()->Layer());
        holder->GetTransform()->ResetLocalPose();
        const auto capsule = holder->AddComponent<CapsuleCollider>();
        const float length = (to->Position() - from->Position()).Magnitude();
        // The capsule starts at the bone and runs along its local x axis, matching Direction 0.
        // For bones 0.4 apart, the centre is at x 0.2 and the height is 0.4.
        capsule->Center = {length * 0.5f, 0, 0};
        capsule->Radius = entry.Radius;
        capsule->Height = length;
        capsule->Direction = 0;
    }
}

}
