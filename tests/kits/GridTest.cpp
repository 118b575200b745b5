/*
 * Runs grids, tile matrices and spawn pools inside a live engine and checks them through returned
 * values, object state and captured pixels. Two aliases of one fixture give the grid and pool
 * tests separate suite names. The drawing tests build a scene from XML, change tiles or lines, let
 * frames run and then read a pixel back. The pool test is one long sequence in which each step
 * relies on what earlier spawns and despawns left in the pool.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/render/Graphics.h"
#include "kits/grids/RectGrid.h"
#include "kits/grids/TileBrush.h"
#include "kits/grids/TileMatrix.h"
#include "kits/spawning/SpawnPool.h"
#include "support/engine/EngineTest.h"

namespace {

using GridTest = EngineTest;
using SpawnPoolTest = EngineTest;

TEST_F(GridTest, AlignsBySizeAndRoundsHalvesToEven)
{
    const auto grid = SceneObject::Create()->AddComponent<RectGrid>();
    EXPECT_EQ(grid->Align({3.3f, 0.7f, 2.2f}, {2, 1, 1}, {false, true, false}), (Vector3{3, 0.7f, 2.5f}));
    // Size 2.5 rounds to the even 2, so x lands on a whole number, 3; sizes 1.4 and 3 count as odd
    // and land on a cell middle, 3.5.
    EXPECT_EQ(grid->Align({3.3f, 3.3f, 3.3f}, {2.5f, 1.4f, 3}), (Vector3{3, 3.5f, 3.5f}));
    EXPECT_EQ(grid->NearestBoxCentre({2, 3, -0.2f}), (Vector3{2.5f, 2.5f, -0.5f}));
    // Three by two cells need 4 + 3 lines, with two end points each: 14.
    EXPECT_EQ(grid->LinePoints(Vector3::Zero, {3, 0, 2}).size(), 2 * (4 + 3));

    grid->Spacing = {2, 1, 4};
    grid->GetTransform()->SetLocalPose({10, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::One * 7);
    // Spacing makes this (2, 0, 4), the turn (4, 0, -2), and the position adds 10 to x. The scale
    // of 7 must have no effect.
    EXPECT_EQ(grid->GridToWorld({1, 0, 1}), (Vector3{14, 0, -2}));
    EXPECT_EQ(grid->WorldToGrid({14, 0, -2}), (Vector3{1, 0, 1}));
}

TEST_F(GridTest, TilesWorkWhileHiddenAreCopiedAndShow)
{
    Spawn(
        R"(<Object position="2,5,1" rotation="90,0,0"><Camera orthographic="true" orthographicSize="3.6" backgroundColor="black"/></Object>)");
    const auto matrix =
        Spawn(R"(<Object active="false"><TileMatrix rows="4" columns="2"/></Object>)")->GetComponent<TileMatrix>();
    const auto brush = TileBrush::Create("Taken", 2, true);
    brush->Tint = Color::Red;
    brush->Paint(*matrix, 3, 1, 5);
    // Column 3 lies outside the two columns, so this must leave no tile behind.
    brush->Paint(*matrix, 1, 3);
    // A tile set without a brush is filled but not solid.
    matrix->SetTile(0, 0, {.NotEmpty = true, .Index = 7});

    // The copy comes before the erase, which proves that it holds tiles of its own.
    const auto copy = Instantiate(matrix);
    matrix->EraseAll();
    EXPECT_FALSE(matrix->GetTile(3, 1) || copy->GetTile(1, 3) || copy->IsSolid(0, 0));
    EXPECT_TRUE(copy->IsSolid(3, 1));
    EXPECT_EQ(copy->GetTile(3, 1)->Index, 2);
    EXPECT_EQ(copy->GetTile(3, 1)->Brush->Name(), "Taken");
    EXPECT_EQ(copy->ClosestTile({9, 0, 1.2f}), (TilePlace{3, 1}));
    EXPECT_EQ(copy->TileCentre(3, 1), (Vector3{3.5f, 0, 1.5f}));

    const auto shows = [&] {
        RunFrames();
        // The camera shows 7.2 units over 720 pixels, 100 to a unit. The tile centre (3.5, 1.5) is
        // (1.5, 0.5) from the camera, hence 150 and 50.
        return Graphics::CaptureScreen().At(640 + 150, 360 + 50).R == 255;
    };
    EXPECT_FALSE(shows());
    copy->GetObject()->SetActive(true);
    EXPECT_TRUE(shows());
    copy->EraseTile(3, 1);
    EXPECT_FALSE(shows());
}

TEST_F(GridTest, ABulkEditHoldsTheLooksAndLinesShowOnTheirOwnObject)
{
    Spawn(
        R"(<Object position="2,5,1" rotation="90,0,0"><Camera orthographic="true" orthographicSize="3.6" backgroundColor="black"/></Object>)");
    const auto matrix = Spawn(R"(<Object><TileMatrix rows="4" columns="2"/></Object>)")->GetComponent<TileMatrix>();
    const auto brush = TileBrush::Create("Taken", 1, true);
    brush->Tint = Color::Red;
    const auto at = [&](int x, int y) {
        RunFrames();
        return Graphics::CaptureScreen().At(x, y);
    };

    matrix->BeginBulkEdit();
    brush->Paint(*matrix, 3, 1);
    EXPECT_TRUE(matrix->IsInBulkEdit() && matrix->IsSolid(3, 1));
    // The tile data has already changed, but its looks wait for the end of the bulk edit.
    EXPECT_EQ(at(640 + 150, 360 + 50).R, 0);
    matrix->EndBulkEdit();
    EXPECT_EQ(at(640 + 150, 360 + 50).R, 255);

    const auto grid = SceneObject::Create()->AddComponent<RectGrid>();
    const Handle<SceneObject> lines =
        RectGrid::CreateLines("Grid Lines", grid->LinePoints(Vector3::Zero, {2, 0, 2}), Color::Green, nullptr, 3);
    EXPECT_EQ(lines->Name(), "Grid Lines");
    // This pixel is at x = 1, on a line; the next is at x = 1.5, between two.
    EXPECT_EQ(at(640 - 100, 360 + 50).G, 255);
    EXPECT_EQ(at(640 - 50, 360 + 50).G, 0);
    lines->SetActive(false);
    EXPECT_EQ(at(640 - 100, 360 + 50).G, 0);
}

TEST_F(SpawnPoolTest, AReusedObjectKeepsWhatItWasGiven)
{
    AddResource("Guest.xml", "<Object/>");
    Spawn(R"xml(<Object name="SpawnPool (Props)"><SpawnPool templates="@Guest"/></Object>)xml");
    const auto pool = SpawnPool::Find("SpawnPool (Props)");
    EXPECT_FALSE(pool->Contains("Ghost") || pool->Spawn("Ghost"));

    const auto guest = pool->Spawn("Guest");
    SceneObject::Create("Touch", guest->GetTransform())->AddComponent<BoxCollider>();
    guest->GetTransform()->SetPosition({1, 2, 3});
    pool->Despawn(guest);
    // A repeated despawn must not store the guest twice, or the later spawn of a second one would
    // hand out the guest again.
    pool->Despawn(guest);
    EXPECT_TRUE(!guest->IsActiveSelf() && guest->GetTransform()->Parent() == pool->GetTransform());

    EXPECT_EQ(pool->Spawn("Guest"), guest);
    EXPECT_TRUE(guest->GetComponentInChildren<BoxCollider>()->IsActiveAndEnabled());
    EXPECT_EQ(guest->GetTransform()->Position(), Vector3::Zero);

    const auto second = pool->Spawn("Guest");
    pool->Despawn(second);
    // Clearing destroys the waiting second object but spares the guest, which is in use.
    pool->Clear();
    EXPECT_NE(pool->Spawn("Guest"), second);
    RunFrames();
    EXPECT_TRUE(guest && !second);

    const Handle<SceneObject> hat = SceneObject::CreateTemplate("Hat");
    const Handle<SceneObject> worn = pool->Spawn(hat);
    EXPECT_TRUE(pool->Contains("Hat") && worn->IsActiveSelf() && worn != hat);
    pool->Despawn(worn);
    EXPECT_EQ(pool->Spawn("Hat"), worn);
}

}
