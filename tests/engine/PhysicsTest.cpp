/*
 * Puts colliders and bodies into a scene and asks the physics about them through rays, box
 * overlaps and simulated time. Queries follow a change directly, with no frame between, so they
 * must see the present state of the scene.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/Body.h"
#include "support/engine/EngineTest.h"

namespace {

using PhysicsTest = EngineTest;

TEST_F(PhysicsTest, RaysMeetBoxesAndCapsules)
{
    // The ray runs along z from -10, so a unit box at the origin is met at 9.5. Turned by 45
    // degrees and doubled, its edge is sqrt(2) nearer than its centre. A ray that starts inside a
    // box misses it. A capsule of height 0 is a sphere: 0.3 off its centre the surface is
    // sqrt(0.25 - 0.09) = 0.4 nearer, so 9.6.
    const struct {
        const char* Xml;
        std::optional<float> Distance;
    } cases[] = {
        {R"(<Object><BoxCollider isTrigger="true"/></Object>)", 9.5f},
        {R"(<Object rotation="0,45,0" scale="2"><BoxCollider/></Object>)", 10 - std::sqrt(2.0f)},
        {R"(<Object><BoxCollider size="4,4,0"/></Object>)", 10},
        {R"(<Object position="0.6,0,0"><BoxCollider/></Object>)", {}},
        {R"(<Object position="0,0,-10"><BoxCollider/></Object>)", {}},
        {R"(<Object><BoxCollider enabled="false"/></Object>)", {}},
        {R"(<Object layer="Ignore Raycast"><BoxCollider/></Object>)", {}},
        {R"(<Object position="0,1,0"><CapsuleCollider height="4"/></Object>)", 9.5f},
        {R"(<Object><CapsuleCollider height="4" direction="2"/></Object>)", 8},
        {R"(<Object position="0,0.3,0"><CapsuleCollider height="0"/></Object>)", 9.6f},
        {R"(<Object position="0,2.1,0"><CapsuleCollider height="4"/></Object>)", {}},
    };
    for (const auto& [xml, distance] : cases) {
        const auto object = Spawn(xml);
        const auto hit = Physics::Raycast({{0, 0, -10}, Vector3::Forward});
        EXPECT_NEAR(hit ? hit->Distance : -1, distance.value_or(-1), 1e-4) << xml;
        // The next case must meet its own collider alone.
        DestroyNow(object);
    }
}

TEST_F(PhysicsTest, ChangesCountAtOnce)
{
    const auto low = Spawn("<Object><BoxCollider/></Object>");
    const auto high = Spawn(R"(<Object position="0,2,0"><CapsuleCollider/></Object>)");
    const Ray down({0, 10, 0}, Vector3::Down);
    EXPECT_EQ(Physics::Raycast(down)->GetObject(), high);
    EXPECT_FALSE(Physics::Raycast(down, 7));

    low->GetTransform()->SetPosition({0, 5, 0});
    EXPECT_EQ(Physics::Raycast(down)->Normal, Vector3::Up);
    EXPECT_EQ(Physics::Raycast(down)->Point, (Vector3{0, 5.5f, 0}));
    EXPECT_EQ(Physics::OverlapBox({0.9f, 3.5f, 0}, {0.5f, 1.5f, 0.5f}).size(), 2);
    // The near edge of the query is now at x = z = 0.4, about 0.57 from the axis of the capsule
    // and so beyond its radius, but still inside the box, which reaches 0.5. Turned by 45 degrees,
    // the query begins 1.27 - 0.5 = 0.77 from the axis, past the corner of the box at 0.71.
    EXPECT_EQ(Physics::OverlapBox({0.9f, 3.5f, 0.9f}, {0.5f, 1.5f, 0.5f}).size(), 1);
    EXPECT_EQ(Physics::OverlapBox({0.9f, 3.5f, 0.9f}, {0.5f, 1.5f, 0.5f}, Quaternion::Euler(0, 45, 0)).size(), 0);

    low->SetActive(false);
    EXPECT_EQ(Physics::Raycast(down)->GetObject(), high);
    EXPECT_EQ(low->GetComponent<Collider>()->WorldBounds(), Bounds({0, 5, 0}, Vector3::One));
}

TEST_F(PhysicsTest, BodiesFallUnlessKinematic)
{
    const auto falling = Spawn("<Object><Body/></Object>");
    const auto held = Spawn(R"(<Object><Body isKinematic="true"/></Object>)");
    RunSeconds(1);
    // Half of 9.8 for one second is 4.9; the tolerance leaves room for the error of moving in
    // steps.
    EXPECT_NEAR(falling->GetTransform()->Position().Y, -4.9, 0.2);
    EXPECT_EQ(held->GetTransform()->Position(), Vector3::Zero);
}

}
