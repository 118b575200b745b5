#pragma once

#include "controller/GameController.h"
#include "data/boutique/CustomerName.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/user/UserFurniture.h"
#include "foundation/sound/SoundService.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/paths/PathFinder.h"
#include "simulation/CharacterService.h"
#include "support/game/PlayerDataTest.h"
#include "world/FurnitureService.h"

/// A started player with some furniture, a floor of 10 by 10 to walk on, the character figures'
/// pool, and a game controller that holds the services and nothing else. Furniture has rows but, until the world draws
/// it, no views.
class BoutiqueTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        Add<DB::Furniture>([](auto& f) { f.FurnitureId = 1, f.FurnitureTypeId = 1; });
        Add<DB::Furniture>([](auto& f) { f.FurnitureId = 6, f.FurnitureTypeId = 6; });
        Add<DB::Character>(
            [](auto& c) { c.CharacterId = 40, c.CharacterType = DB::CharacterType::Staff, c.DisplayName = "Ines"; });
        Add<DB::Character>([](auto& c) {
            c.CharacterId = 50, c.CharacterType = DB::CharacterType::Customer, c.DisplayName = "Shopper";
        });
        // Close-ups: a man and a pet.
        Add<DB::Character>([](auto& c) { c.CharacterId = 60, c.Gender = "M", c.DisplayName = "Max"; });
        Add<DB::Character>([](auto& c) { c.CharacterId = 61, c.Gender = "PET", c.DisplayName = "Cat"; });
        Add<DB::CustomerName>([](auto& name) { name.CustomerNameId = 1, name.Name = "Ada"; });
        Add<DB::Furniture>([](auto& f) { f.FurnitureId = 3, f.FurnitureTypeId = 3; });
        Add<DB::ProductBehaviour>([](auto& b) { b.ProductBehaviourId = 1, b.TryFurnitureTypeId = 3; });
        for (const auto [id, price] : {std::pair{5, 30}, {6, 45}})
            Add<DB::Product>([&](auto& p) { p.ProductId = id, p.ProductBehaviourId = 1, p.SellPricePerPiece = price; });
        Rack = AddPiece(10, 1);
        Shelves = {AddPiece(12, 1, 5, 4), AddPiece(13, 1, 6, 4)};
        FittingRoom = AddPiece(14, 3);
        Register = AddPiece(11, 6);
        AddRows();
        StartPlayer();
        // The service's own rows, which carry their furniture and product.
        for (Ptr<DB::UserFurniture>* piece : {&Rack, &Register, &FittingRoom, &Shelves[0], &Shelves[1]})
            *piece = Data->GetUserFurniture((*piece)->UserFurnitureId);
        ServiceContainer::Register<Korrin::Services::SoundService>(New<Korrin::Services::SoundService>());
        // As in the game, only the obstacles' layer blocks the floor; what takes taps does not.
        Layers::Define("Obstacle");
        Spawn(R"(<Object><PathFinder center="5,0,5" width="10" depth="10" obstacleMask="Obstacle"/></Object>)");
        Spawn(R"xml(<Object name="SpawnPool (Character)"><SpawnPool templates="@characters/CharacterComponentCustomer,
                  @characters/CharacterComponentStaff, @characters/CharacterComponentFeeder,
                  @characters/CharacterComponentDialog, @characters/MaleCharacterComponentDialog"/></Object>)xml");
        Spawn(R"xml(<Object name="SpawnPool (Props)"><SpawnPool/></Object>)xml");
        Game = Spawn("<Object><GameController/></Object>")->GetComponent<GameController>();
        Game->SetEnabled(false);
        Game->UserDataService = Data;
        Game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
        Game->CharacterService = New<Korrin::Services::CharacterService>(Data, nullptr);
        Game->CurrentBoutiqueId = 1;
        Characters = Game->CharacterService;
        Game->SpawnPoint = Spawn("<Object position='1.5, 0, 0.5'/>")->GetTransform();
        Game->Entrance = Spawn("<Object position='1.5, 0, 1.5'/>")->GetTransform();
    }

    /// A test's own rows of the game data, before the player starts.
    virtual void AddRows() {}

    void TearDown() override
    {
        Characters->RemoveAllCharacters();
        RunFrames(2);
        PlayerDataTest::TearDown();
    }

    Ptr<DB::UserFurniture> AddPiece(int userFurnitureId, int furnitureId, int productId = 0, int quantity = 0)
    {
        return Add<DB::UserFurniture>([&](auto& piece) {
            piece.UserFurnitureId = userFurnitureId;
            piece.FurnitureId = furnitureId;
            piece.ProductId = productId;
            piece.Quantity = quantity;
            piece.UserBoutiqueId = 1;
        });
    }

    /// Placed in boutique 1: an empty rack, a register, two racks stocked with products of 30 and 45 coins that are
    /// tried on in the fitting room.
    Ptr<DB::UserFurniture> Rack, Register, FittingRoom;
    std::vector<Ptr<DB::UserFurniture>> Shelves;
    Handle<GameController> Game;
    Ptr<Korrin::Services::CharacterService> Characters;
};
