/*
 * Gives tests a small boutique in the player data and a game controller to run its furniture in.
 * SetUp puts in the catalogue rows alone; a test then adds its pieces with AddPiece, calls Start
 * once the rows are there, and calls Load to bring boutique 1's furniture into the service. From
 * then on a piece can be read in two ways, as the service's object through Loaded or as its data
 * row through Row.
 */
#pragma once

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/user/UserFurniture.h"
#include "support/game/PlayerDataTest.h"
#include "world/FurnitureService.h"

/// A started player whose boutique 1 holds what the test adds, and a game controller with the furniture service and
/// nothing else. Furniture 1 is a rack, 3 a fitting room, 6 a register and 15 a podium; product 500 sells 60 pieces an
/// hour at 10 coins, and is tried on in a fitting room.
class WorldTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        for (const auto& [id, name, stockable] : std::vector<std::tuple<int, std::string, bool>>{
                 {1, "rack", true}, {3, "fitting_room", false}, {6, "register", false}, {15, "podium", false}})
            Add<DB::FurnitureType>([&](auto& type) {
                type.FurnitureTypeId = id;
                type.Name = name;
                type.IsStockable = stockable;
            });
        for (const int id : {1, 3, 6, 15})
            Add<DB::Furniture>([id](auto& f) {
                f.FurnitureId = id;
                f.FurnitureTypeId = id;
                f.SizeX = f.SizeZ = 1;
                f.HasPodium = id == 15;
            });
        Add<DB::ProductBehaviour>([](auto& b) { b.ProductBehaviourId = 1, b.TryFurnitureTypeId = 3; });
        Add<DB::Product>([](auto& p) {
            p.ProductId = 500, p.ProductBehaviourId = 1, p.CustomersPerHour = 60, p.SellPricePerPiece = 10;
            p.Quantity = 12, p.CleanUpCoinGain = 7;
        });
    }

    void TearDown() override
    {
        // Game is still null in a test that never called Start. The furniture is unloaded before
        // the base class takes down its part.
        if (Game)
            Game->FurnitureService->UnloadFurniture();
        PlayerDataTest::TearDown();
    }

    // The quantity fills both Quantity and MaxQuantity, so a piece starts full: 12 gives 12 of 12.
    // A test that needs a half-empty piece has to change the returned row.
    Ptr<DB::UserFurniture> AddPiece(int userFurnitureId, int furnitureId, int productId = 0, int quantity = 0,
                                    int attachedTo = 0, int boutique = 1)
    {
        return Add<DB::UserFurniture>([&](auto& piece) {
            piece.UserFurnitureId = userFurnitureId;
            piece.FurnitureId = furnitureId;
            piece.ProductId = productId;
            piece.Quantity = quantity;
            piece.MaxQuantity = quantity;
            piece.AttachedToId = attachedTo;
            piece.UserBoutiqueId = boutique;
        });
    }

    /// After the rows are in.
    void Start()
    {
        StartPlayer();
        Game = Spawn("<Object><GameController/></Object>")->GetComponent<GameController>();
        Game->SetEnabled(false);
        Game->UserDataService = Data;
        // The controller and the fixture share one service, so what Load adds is what the
        // controller sees.
        Game->FurnitureService = Service = New<Korrin::Services::FurnitureService>(Data);
        Game->CurrentBoutiqueId = 1;
    }

    void Load() { Service->AddFurnituresByBoutiqueId(1); }

    // Null when the service's list has no such piece, as before Load.
    Ptr<Korrin::Services::QoxaFurniture> Loaded(int userFurnitureId) const
    {
        for (const auto& piece : Service->FurnitureList)
            if (piece->UserFurnitureId() == userFurnitureId)
                return piece;
        return nullptr;
    }

    Ptr<DB::UserFurniture> Row(int userFurnitureId) const { return Data->GetUserFurniture(userFurnitureId); }

    Handle<GameController> Game;
    Ptr<Korrin::Services::FurnitureService> Service;
};
