#pragma once

#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserFurniture.h"
#include "engine/resources/Resources.h"
#include "engine/script/FrameStatistics.h"
#include "foundation/sound/SoundService.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/paths/PathFinder.h"
#include "runtime/Random.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "runtime/threading/Lockstep.h"
#include "simulation/CharacterQueue.h"
#include "simulation/CharacterService.h"
#include "simulation/QoxaCharacter.h"
#include "simulation/pets/FeederAIModelComponent.h"
#include "simulation/pets/FeederTaskManager.h"
#include "simulation/pets/PetView.h"
#include "simulation/staff/StaffAIModelComponent.h"
#include "simulation/staff/StaffTaskManager.h"
#include "support/game/PlayerDataTest.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"
#include "world/furniture/FurnitureView.h"
#include "world/furniture/FurnitureViewModel.h"
#include "world/grid/BaseGridSystem.h"
#include "world/grid/GridSystem.h"
#include "world/grid/OccupiedBrushSettings.h"

#include <fstream>
#include <map>
#include <ranges>
#include <set>

/// A boutique set up as the game sets it up: the game's own data and built bundles, the asset service that dresses
/// the figures and gives them bodies, and every piece drawn by its own view on the boutique's grid. A new player's
/// rack (stocked with a dress that is tried on), register, fitting room and plants, and plants in rows behind them up
/// to 100 pieces; `Play` goes on as a player would leave the game running. The frames run in lockstep with the workers
/// that read the packages of the shoppers coming in, so that each arrives in the same frame however busy the machine
/// is, and a run plays the same steps every time.
class FurnishedBoutiqueTest : public StarterDataTest {
public:
    static constexpr int Side = 24;
    static constexpr int FramesPerSecond = 30;
    /// The rack, and what it is stocked with: a dress that is tried on in the fitting room.
    static constexpr int RackFurnitureId = 1;
    static constexpr int RegisterFurnitureId = 16;
    static constexpr int PlantFurnitureId = 19;
    static constexpr int DressId = 2003;
    static constexpr int DressesPerStocking = 10;
    /// Longer than this on the floor, or busy with one task, and a character counts as stuck.
    static constexpr double StuckSeconds = 120;

    static long ResidentKilobytes()
    {
        std::ifstream statm("/proc/self/statm");
        long size = 0, resident = 0;
        statm >> size >> resident;
        return resident * 4;
    }

    void SetUp() override
    {
        Lockstep::SetOn(true);
        StarterDataTest::SetUp();
        for (const std::string& bundle : Directory::Files(BuildFolder() + "/content", "*.bun"))
            ZipReader(bundle).ExtractAll(Paths()->StreamingAssetsPath());
        for (const char* layer :
             {"Grid", "Wall", "Podium", "Editable", "Obstacle", "RenderTransparent", "WorldOverlay"})
            Layers::Define(layer);
        ServiceContainer::Register<Korrin::Services::SoundService>(New<Korrin::Services::SoundService>());
        Vessa::Simulation::GridSystem::ClearInstance();
        _grid = Spawn(fmt::format(R"(<Object><RectGrid renderTo="{0}, 0, {0}"/><BaseGridSystem size="{0}, 0, {0}"
            grid="."/><Object id="OccupiedMatrix"><TileMatrix rows="{0}" columns="{0}"/></Object></Object>)",
                                  Side))
                    ->GetComponent<BaseGridSystem>();
        _grid->SetUpLayers(_brushes);
        Spawn(fmt::format(R"(<Object layer="Grid"><BoxCollider center="{0}, 0, {0}" size="{1}, 0.02, {1}"/></Object>)",
                          Side / 2.0, Side));
        Spawn(fmt::format(R"(<Object><PathFinder center="{0},0,{0}" width="{1}" depth="{1}" obstacleMask="Obstacle"/>
            </Object>)",
                          Side / 2.0, Side));
        Spawn(R"xml(<Object name="SpawnPool (Character)"><SpawnPool templates="@characters/CharacterComponentCustomer,
                  @characters/CharacterComponentStaff, @characters/CharacterComponentFeeder,
                  @characters/CharacterComponentDialog, @characters/MaleCharacterComponentDialog"/></Object>)xml");
        Spawn(
            R"xml(<Object name="AICache"><AICacheComponent templates="@prefabs/AI/ShoppingDogAI2, @prefabs/AI/StaffAI2,
                  @prefabs/AI/FeederAI3"/></Object>)xml");
        for (const char* pool : {"SpawnPool (Props)", "SpawnPool (Asset)", "SpawnPool (Asset Boutique)"})
            Spawn(fmt::format(R"(<Object name="{}"><SpawnPool/></Object>)", pool));
        const auto object = Spawn("<Object/>");
        Game = object->AddComponent<GameController>();
        Game->SetEnabled(false);
        Game->UserDataService = Data;
        Game->AssetVornService = object->GetOrAddComponent<Korrin::Services::AssetVornService>();
        Game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
        Game->CharacterService = New<Korrin::Services::CharacterService>(Data, Game->AssetVornService);
        Game->CurrentBoutiqueId = 1;
        Characters = Game->CharacterService;
        Game->SpawnPoint = Spawn("<Object position='4.5, 0, 0.5'/>")->GetTransform();
        Game->Entrance = Spawn("<Object position='4.5, 0, 1.5'/>")->GetTransform();
    }

    void TearDown() override
    {
        Characters->RemoveAllCharacters();
        RunFrames(2);
        Game->FurnitureService->UnloadFurniture();
        for (const auto& cell : _cells)
            DestroyNow(cell);
        StarterDataTest::TearDown();
        Vessa::Simulation::GridSystem::ClearInstance();
        Lockstep::SetOn(false);
    }

    /// The new player's own pieces, the rack stocked, and plants in rows behind them up to 100 pieces in all; the
    /// staff (two unless asked otherwise), the feeder and the cat.
    void Populate(int seed, int staffCount = 2)
    {
        Random::Shared().Seed(Seed = seed);
        // As the boutique's load does.
        Korrin::Services::CharacterService::ReadClipsAhead();
        _rack = Row(RackFurnitureId);
        _register = Row(RegisterFurnitureId);
        Stock();
        int pieces = static_cast<int>(Data->GetUserFurnitureListByBoutiqueId(1).size());
        for (int z = 0; z < Side && pieces < 100; z += 2)
            for (int x = 0; x < Side && pieces < 100; x += 2)
                if (x >= 10 || z >= 10) {
                    const auto row = Add<DB::UserFurniture>([&](auto& piece) {
                        piece.UserFurnitureId = 1000 + pieces;
                        piece.FurnitureId = PlantFurnitureId;
                        piece.PositionX = x + 0.5f, piece.PositionZ = z + 0.5f;
                        piece.UserBoutiqueId = 1;
                    });
                    row->Furniture = Data->GetFurniture(PlantFurnitureId);
                    Data->UserFurnitureList().push_back(row);
                    ++pieces;
                }
        Game->FurnitureService->AddFurnituresByBoutiqueId(1);
        const auto cell = Resources::Require<SceneObject>("Views/World/FurnitureView");
        for (const auto& piece : Game->FurnitureService->FurnitureList) {
            const auto object = Instantiate(cell);
            object->GetComponent<FurnitureView>()->SetViewModel(New<FurnitureViewModel>(nullptr, piece));
            _cells.push_back(object);
        }
        RunFrames(2);
        PathFinder::Active()->Scan();
        for (const int id : std::vector<int>{2, 3} | std::views::take(staffCount)) {
            const auto row = New<DB::UserCharacter>();
            row->CharacterId = id;
            row->Character = Data->GetCharacter(id);
            Characters->AddStaff(row);
        }
        Characters->AddFeeder(Data->GetCharacter(11));
        Pet = Instantiate(Resources::Require<SceneObject>(PetView::TemplatePath), Vector3(8.5f, 0, 8.5f),
                          Quaternion::Identity)
                  ->GetComponent<PetView>();
    }

    /// Keeps the floor at 18 characters, adding one a second at most as the game's spawner does: inside the frame,
    /// among its steps, her packages read on workers, so that what an arrival costs counts in the frames' logic.
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            _arriving =
                ++_frame % FramesPerSecond == 0 && Characters->CharacterList.Count() + Characters->ArrivingCount() < 18;
            RunFrames(1);
        }
    }

    /// Stocks the rack again once it has sold out, as a player keeping the boutique busy would; without it the
    /// shoppers who come later find nothing to buy and turn round at the door.
    void RestockIfSoldOut()
    {
        CountSales();
        if (_rack->Quantity == 0)
            Stock();
    }

    /// Plays on as a player would leave the game running: every few minutes a piece is picked up and put down
    /// elsewhere while people use it, and a sold-out rack is stocked again a while later.
    void Play(double seconds, bool spawn)
    {
        for (double passed = 0; passed < seconds; passed += 1) {
            if (spawn)
                Frames(FramesPerSecond);
            else
                RunFrames(FramesPerSecond);
            _clock += 1;
            CountSales();
            if (spawn && static_cast<long>(_clock) % 180 == 0)
                MoveSomething();
            if (_rack->Quantity == 0 && (_soldOutSince += 1) >= 300) {
                _soldOutSince = 0;
                ++SoldOut;
                Stock();
            }
            Watch();
            if (Reports && static_cast<long>(_clock) % 600 == 0)
                Report();
        }
    }

    /// A line on the standard error, by which a long run can be followed.
    void Report() const
    {
        fmt::print(stderr,
                   "seed {} minute {}: sold {} sold_out {} moves {} stuck {} longest_s {} longest_still_s {} live {} "
                   "rss_kb {} floor {} held_squares {} queue_places {} waiting_tasks {}\n",
                   Seed, static_cast<long>(_clock) / 60, Sold, SoldOut, Moves, Stuck, Longest, LongestStill,
                   SceneThing::LiveCount(), ResidentKilobytes(), Characters->CharacterList.Count(), HeldSquares(),
                   QueuePlaces(), WaitingTasks());
    }

    /// A shopper, one of the nine kinds by turns, who stands a few frames on the floor and goes.
    void SpawnOne()
    {
        Characters->AddCustomer(Data->GetCharacter(10 + _spawned++ % 9));
        RunFrames(5);
        Characters->RemoveCustomer(Characters->CharacterList[Characters->CharacterList.Count() - 1]);
        RunFrames(2);
    }

    int WaitingTasks() const
    {
        return static_cast<int>(Characters->StaffTasks()->WaitingList().size() +
                                Characters->FeederTasks()->WaitingList().size());
    }
    int QueuePlaces() const
    {
        int places = 0;
        for (const auto& piece : Game->FurnitureService->FurnitureList)
            places += piece->UserFurniture->CharacterQueue()->Count();
        return places;
    }
    int HeldSquares() const
    {
        int held = 0;
        for (int z = 0; z < Side; ++z)
            for (int x = 0; x < Side; ++x)
                held += !_grid->IsSquareEmpty({x + 0.5f, 0, z + 0.5f});
        return held;
    }

    /// Pieces whose art has spots to stand at, and characters with a body.
    int PiecesWithSpots() const
    {
        int pieces = 0;
        for (const auto& piece : Game->FurnitureService->FurnitureList)
            if (const auto view = Game->FurnitureService->GetFurnitureView(piece))
                pieces += !view->Spots().empty();
        return pieces;
    }
    int Bodies() const
    {
        int bodies = 0;
        for (const auto& character : Characters->CharacterList)
            bodies += character->CharacterComponent && character->CharacterComponent->Body();
        return bodies;
    }

    /// Shoppers who came in during `Frames`.
    int Arrivals = 0;
    /// Whether `Play` reports on the standard error every ten game minutes.
    bool Reports = false;
    int Sold = 0;
    int SoldOut = 0;
    int Moves = 0;
    int Stuck = 0;
    double Longest = 0;
    double LongestStill = 0;
    int Seed = 0;

private:
    int _spawned = 0;

    Ptr<DB::UserFurniture> Row(int furnitureId) const
    {
        for (const auto& row : Data->GetUserFurnitureListByBoutiqueId(1))
            if (row->FurnitureId == furnitureId)
                return row;
        throw std::runtime_error(fmt::format("The new player has no piece {}", furnitureId));
    }

    void Stock()
    {
        _rack->ProductId = DressId;
        _rack->Product = Data->GetProduct(DressId);
        _rack->Quantity = _rack->MaxQuantity = DressesPerStocking;
        _rack->Save();
        _lastQuantity = DressesPerStocking;
    }

    void CountSales()
    {
        if (_rack->Quantity < _lastQuantity)
            Sold += _lastQuantity - _rack->Quantity;
        _lastQuantity = _rack->Quantity;
    }

    /// By turns the register and the rack, dragged between two places as the edit mode does.
    void MoveSomething()
    {
        const bool isRegister = _moves++ % 2 == 0;
        const auto& row = isRegister ? _register : _rack;
        const auto view = Game->FurnitureService->GetFurnitureView(row);
        if (!view)
            return;
        const Vector3 before{row->PositionX, 0, row->PositionZ};
        const Vector3 home = isRegister ? _registerHome : _rackHome;
        const Vector3 away = isRegister ? Vector3{7.5f, 0, 6.5f} : Vector3{4.5f, 0, 8.5f};
        if (home == Vector3::Zero)
            (isRegister ? _registerHome : _rackHome) = before;
        const Vector3 to = Vector3::Distance(before, away) < 0.1f ? (isRegister ? _registerHome : _rackHome) : away;
        const auto model = view->ViewModel();
        model->IsEdit = true;
        view->OnFingerDragged(Ray{{to.X, 10, to.Z}, {0, -1, 0}});
        model->IsEdit = false;
        Moves += Vector3::Distance(before, {row->PositionX, 0, row->PositionZ}) > 0.1f;
    }

    /// A shopper or the feeder who has not moved for two minutes, or a member of staff busy with one task as long,
    /// is stuck; the longest stay of a shopper on the floor is noted too.
    void Watch()
    {
        std::map<int, Still> seen;
        for (const auto& character : Characters->CharacterList) {
            const int id = character->CharacterInstanceId;
            const Vector3 position = character->GetTransform()->Position();
            Still still = _still.contains(id) ? _still.at(id) : Still{position, _clock, _clock};
            if (const auto staff = character->GetAI<StaffAIModelComponent>()) {
                if (staff->AvailableForBoth())
                    continue;
            } else if (Vector3::Distance(position, still.Position) > 0.05f) {
                still.Position = position, still.Since = _clock;
            }
            seen[id] = still;
            if (character->IsCustomer())
                Longest = std::max(Longest, _clock - still.Arrived);
            LongestStill = std::max(LongestStill, _clock - still.Since);
            if (_clock - still.Since > StuckSeconds && _stuck.insert(id).second)
                ++Stuck;
        }
        _still = std::move(seen);
    }

    struct Still {
        Vector3 Position;
        double Since = 0;
        double Arrived = 0;
    };

    OccupiedBrushSettings _brushes;
    Handle<BaseGridSystem> _grid;
    std::vector<Handle<SceneObject>> _cells;
    Ptr<DB::UserFurniture> _rack, _register;
    Vector3 _rackHome, _registerHome;
    std::map<int, Still> _still;
    std::set<int> _stuck;
    long _frame = 0;
    bool _arriving = false;
    FrameHook _arrivals{FramePhase::Input, [this] {
                            if (!std::exchange(_arriving, false))
                                return;
                            ++Arrivals;
                            Characters->AddCustomerWhenReady(
                                Data->GetCharacter(10 + static_cast<int>(_frame / FramesPerSecond) % 9));
                        }};
    double _clock = 0;
    double _soldOutSince = 0;
    int _lastQuantity = 0;
    int _moves = 0;

public:
    Handle<GameController> Game;
    Ptr<Korrin::Services::CharacterService> Characters;
    /// The cat that `Populate` lets in.
    Handle<PetView> Pet;
};
