#include "simulation/FurnishedBoutiqueTest.h"

#include <gtest/gtest.h>

namespace {

/// The furnished boutique kept full: eighteen people coming in through one door, queueing at the rack, the fitting
/// room and the register, and going out through the same door.
class KeepApartTest : public FurnishedBoutiqueTest, public testing::WithParamInterface<int> {};

// Two figures closer than this stand inside each other: their shoulders are wider.
constexpr float Inside = 0.35f;
// Nearer than this, one stands in the other's body: as near as a figure's radius.
constexpr float Within = 0.22f;

// Nobody stays inside another: of two who come to a stand on one place, at a spot or in a crowd at the door, one steps
// aside within a moment, and staff who start on the same square part too. No two shoppers ever stand, on their way or
// where they have arrived, as near as a figure's radius.
TEST_P(KeepApartTest, NobodyStandsInsideAnotherForMoreThanAMoment)
{
    Populate(GetParam());
    struct Pair {
        int Frames = 0;
        std::string Who;
        Vector3 Where;
    };
    std::map<std::pair<int, int>, Pair> touching;
    std::map<int, Vector3> last;
    Pair worst;
    float nearestShoppers = INFINITY;
    std::string nearestWho;
    for (int frame = 0; frame < 3 * 60 * FramesPerSecond; ++frame) {
        Frames(1);
        std::vector<std::pair<Ptr<Korrin::Services::QoxaCharacter>, bool>> people;
        std::map<int, Vector3> now;
        for (const auto& character : Characters->CharacterList) {
            const int id = character->CharacterInstanceId;
            const Vector3 position = character->GetTransform()->Position();
            now[id] = position;
            people.emplace_back(character, last.contains(id) && Vector3::Distance(last[id], position) < 1e-4f);
        }
        last = std::move(now);
        std::map<std::pair<int, int>, Pair> still;
        for (size_t a = 0; a < people.size(); ++a)
            for (size_t b = a + 1; b < people.size(); ++b) {
                const auto& [first, firstStill] = people[a];
                const auto& [second, secondStill] = people[b];
                const Vector3 where = first->GetTransform()->Position();
                const float apart = (where - second->GetTransform()->Position()).WithY(0).Magnitude();
                if (firstStill && secondStill && first->IsCustomer() && second->IsCustomer() && apart < nearestShoppers)
                    nearestShoppers = apart,
                    nearestWho = fmt::format("{} and {} at {}", first->Name, second->Name, where.ToString());
                if (!firstStill || !secondStill || apart >= Inside)
                    continue;
                const std::pair key{first->CharacterInstanceId, second->CharacterInstanceId};
                Pair& pair = still[key] = touching[key];
                ++pair.Frames, pair.Who = first->Name + " and " + second->Name, pair.Where = where;
                if (pair.Frames > worst.Frames)
                    worst = pair;
            }
        touching = std::move(still);
    }
    EXPECT_LE(worst.Frames, 2 * FramesPerSecond) << worst.Who << " stood inside each other at "
                                                 << worst.Where.ToString() << " for " << worst.Frames << " frames";
    EXPECT_GE(nearestShoppers, Within) << nearestWho << " stood so near each other";
    fmt::print("{} arrivals; longest standing inside another {} frames; shoppers who stood nearest {:.3f} apart\n",
               Arrivals, worst.Frames, nearestShoppers);
}

// At the door people come in and go out in one line, and new shoppers step in where the last one came: nobody walks
// into another there, but slides along her shoulder or waits, and one who holds still in her way steps aside. Only
// where there is no room to step aside does one squeeze past, which has taken up to a second and a half.
TEST_P(KeepApartTest, NobodyWalksInsideAnotherAtTheDoor)
{
    // As in the game's boutiques, shoppers come from one side of the street and go off to the other.
    Game->Exit = Spawn("<Object position='8.5, 0, 0.5'/>")->GetTransform();
    Populate(GetParam());
    const Vector3 door = Game->Entrance->Position();
    constexpr float DoorReach = 2.5f;
    constexpr int Long = FramesPerSecond;
    constexpr int Little = 2 * FramesPerSecond;
    std::map<std::pair<int, int>, int> touching;
    int worst = 0, overlapping = 0;
    std::string who;
    for (int frame = 0; frame < 3 * 60 * FramesPerSecond; ++frame) {
        Frames(1);
        std::map<std::pair<int, int>, int> still;
        const auto& list = Characters->CharacterList;
        for (size_t a = 0; a < list.Count(); ++a)
            for (size_t b = a + 1; b < list.Count(); ++b) {
                const Vector3 first = list[a]->GetTransform()->Position(), second = list[b]->GetTransform()->Position();
                if ((first - door).WithY(0).Magnitude() > DoorReach ||
                    (second - door).WithY(0).Magnitude() > DoorReach || (first - second).WithY(0).Magnitude() >= Inside)
                    continue;
                const std::pair key{list[a]->CharacterInstanceId, list[b]->CharacterInstanceId};
                const int frames = still[key] = touching[key] + 1;
                ++overlapping;
                if (frames > worst)
                    worst = frames,
                    who = fmt::format("{} and {} at {}", list[a]->Name, list[b]->Name, first.ToString());
            }
        touching = std::move(still);
    }
    EXPECT_LE(worst, Long) << who << " walked inside each other at the door for " << worst << " frames";
    EXPECT_LE(overlapping, Little) << "frames that pairs spent inside each other at the door";
    fmt::print("{} arrivals; longest overlap at the door {} frames, {} in all\n", Arrivals, worst, overlapping);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeepApartTest, testing::Values(1, 2));

}

namespace {

class DirtyPieceTest : public FurnishedBoutiqueTest, public testing::WithParamInterface<int> {};

// A fitting room that waits to be cleaned holds the one first in its queue until it is, for a minute at most. Those who
// wait for it wait on the free squares beside its spot, as they do while somebody else is in it, and only with none
// left where they chose it: there the first of them stood at the rack with the dress in her hands, in the way of those
// who came to it after her, while every square beside the room was free.
TEST_P(DirtyPieceTest, ThoseWhoWaitForADirtyFittingRoomWaitBesideItWhileThereIsRoom)
{
    Populate(GetParam());
    const int fitting = Data->GetTryingFurnitureTypeId(Data->GetProduct(DressId));
    Ptr<DB::UserFurniture> room;
    for (const auto& row : Data->GetUserFurnitureListByBoutiqueId(1))
        if (row->Furniture && row->Furniture->FurnitureTypeId == fitting)
            room = row;
    ASSERT_TRUE(room);
    // As the game marks a piece dirty; nobody asks for it to be cleaned.
    room->NextCleanUpTime = 1;
    const Handle<FurnitureView> view = Game->FurnitureService->GetFurnitureView(room);
    ASSERT_TRUE(view);
    std::vector<Vector3> spots, beside;
    for (const Handle<Transform>& spot : view->Spots()) {
        spots.push_back(spot->Position());
        for (const Vector3 step : {Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(0, 0, 1)})
            if (PathFinder::NearestNode(spot->Position() + step).IsWalkable)
                beside.push_back(spot->Position() + step);
    }
    ASSERT_FALSE(beside.empty());
    const auto grid = Vessa::Simulation::GridSystem::Instance().As<BaseGridSystem>();

    // Long enough to walk from the rack to a square beside the room.
    constexpr int Walk = 12;
    std::map<int, int> waitingFor;
    int besideIt = 0;
    for (int second = 0; second < 240; ++second) {
        Frames(FramesPerSecond);
        std::map<int, int> still;
        for (const auto& character : Characters->CharacterList) {
            const auto model = character->AIModel();
            if (!character->IsCustomer() || !model || model->TargetFurniture() != room || !model->IsQueueing())
                continue;
            const int id = character->CharacterInstanceId;
            if ((still[id] = waitingFor[id] + 1) != Walk)
                continue;
            const Vector3 where = character->GetTransform()->Position();
            float nearest = INFINITY;
            for (const Vector3 spot : spots)
                nearest = std::min(nearest, (spot - where).WithY(0).Magnitude());
            if (nearest <= 1.1f) {
                ++besideIt;
                continue;
            }
            for (const Vector3 place : beside)
                EXPECT_FALSE(grid->IsSquareEmpty(place) && !grid->IsLockedForWaiting(place))
                    << character->Name << " waits for the room at " << where.ToString() << " while " << place.ToString()
                    << " beside it is free";
        }
        waitingFor = std::move(still);
    }
    EXPECT_GT(besideIt, 0) << "nobody waited for the room";
}

INSTANTIATE_TEST_SUITE_P(Seeds, DirtyPieceTest, testing::Values(1, 2, 3));

}
