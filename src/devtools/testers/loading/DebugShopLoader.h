#pragma once

#include "devtools/testers/DevTester.h"

class Archive;

/// Builds a shop from a template or from the shop archive on the storage card, wires the wall sections of the shop
/// to the boutique's wall visibility, can hide all walls, and removes the shop again after 15 s.
class DebugShopLoader : public DevTester {
public:
    static constexpr auto WallSectionTag = "WallSection";

    DebugShopLoader() : DevTester("DebugShopLoader") {}

    bool Async = false;
    Handle<SceneObject> rootobj;
    Ptr<Archive> assetBundle;
    Handle<SceneObject> ShopPrefab;
    /// The storage card's folder of the application, which holds "StreamingAssets/Shop01.Shop01.ggl.assetbundle";
    /// relative to the data folder.
    std::string StorageCardFolder = "sdcard/Android/data/com.vessa.qoxa/files";
    std::string ShopBundle = "Shop01.Shop01";

    void LoadPrefab();
    void DoSomething();
    void Fixit();
    void DisableIt();
    static Routine WatiAndDestroy(Handle<DebugShopLoader> self);

    /// For a run with nobody at the keys: a copy of a shop archive that the game unpacked, on the storage card.
    void MakeShopBundle();
    /// Whether the walls of the shown shop are wired, and how many of them show.
    void ExpectWalls(bool visible);

protected:
    bool RunCommand(const std::string& command) override;

private:
    std::string ShopPath() const;
    std::vector<Handle<Transform>> WallSections() const;
};
