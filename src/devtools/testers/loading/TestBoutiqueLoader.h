#pragma once

#include "devtools/testers/DevTester.h"
#include "runtime/OrderedMap.h"

class Archive;
namespace Ui {
class Label;
class Widget;
}
namespace SQLite {
class ISQLiteConnection;
}
namespace Vessa::Diagnostics {
class StatisticsCollector;
}
template <class T> class Loading;

/// Opens the player's and the game's databases by itself, lists the furniture that the player owns in one boutique,
/// and loads the furniture's archives one at a time or all together, at once or in the background, each placed at
/// random near the origin. Every step is a statistics event. It also loads the reference chair's archive from the
/// built-in resources and compares the digests of three copies of it.
class TestBoutiqueLoader : public DevTester {
public:
    struct Furniture {
        int id = 0;
        std::string BundleName;
        std::string ResourceName;
    };

    TestBoutiqueLoader() : DevTester("TestBoutiqueLoader") {}

    int boutiqueID = 1;
    /// Green once both databases are open.
    Handle<Ui::Widget> button;
    /// Green once the list holds an entry.
    Handle<Ui::Widget> buttonsingle;
    Handle<Ui::Label> label;
    bool LoadAsync = true;
    bool Unloaded = false;
    int NextIndex = -1;
    int FurnitureID = 5569;
    /// The reference chair: its archive and the template inside it. The older build of the archive lies beside it,
    /// ending in ".old".
    std::string ReferenceBundle = "Furniture01.Chair15_L01";
    std::string ReferenceAsset = "Project/AssetBundles/Furniture01/Chair/Chair15_L01";
    /// Where the built-in resources of the reference chair lie, relative to the data folder; empty for the game's own.
    std::string BuiltInFolder;
    Ptr<SQLite::ISQLiteConnection> AppDbConn;
    Ptr<SQLite::ISQLiteConnection> UserDbConn;
    Ptr<Vessa::Diagnostics::StatisticsCollector> stats;
    std::vector<Furniture> TheList;
    OrderedMap<std::string, std::string> Loaded;

    bool DBOK() const;

    void LoadFurnitureList(int boutiqueId);
    void LoadNext();
    void LoadCurrentBoutiqueFurnitures() { LoadBoutiqueFurnitures(boutiqueID); }
    void LoadCurrentBoutiqueFurnituresNew() { LoadBoutiqueFurnituresNew(boutiqueID); }
    void LoadBoutiqueFurnitures(int boutiqueId);
    void LoadBoutiqueFurnituresNew(int boutiqueId);
    void LoadResourcesOldAssetBundle();
    void LoadResourcesAssetBundle();
    void LoadFurnitureID();
    void LoadFurnitureIDNew();
    void LoadAssetBundle(const std::string& bundleFileName, const std::string& assetName);
    void LoadAssetBundleNew(const std::string& bundleFileName, const std::string& assetName);
    void CompareAssetFiles();
    /// Loads an archive and creates one object of it, calling back with the archive (none when the load failed).
    static Routine CreateAssetFromFile(Handle<TestBoutiqueLoader> self, std::string filePath, std::string objectName,
                                       std::function<void(Ptr<Archive>)> callback);
    /// Waits for a background load and places the asset.
    static Routine ArtLoader(Handle<TestBoutiqueLoader> self, Ptr<Loading<Ptr<Archive>>> request,
                             std::string assetName);
    static std::string GetFileMD5(std::span<const uint8_t> bytes);

    /// For a run with nobody at the keys: the reference chair and its older twin in `BuiltInFolder`, from the archive
    /// of that name that the game unpacked.
    void MakeReferenceChair();
    /// How many loaded objects stand in the scene.
    void ExpectPlaced(int count);
    void ExpectLabel(const std::string& text);

protected:
    void OnFirstFrame() override;
    bool RunCommand(const std::string& command) override;

private:
    void Event(const std::string& name, const std::string& value) const;
    std::string StreamingFile(const std::string& fileName) const;
    std::string BuiltIn(const std::string& name) const;
    /// The asset's template in the archive, which stays loaded.
    Handle<SceneObject> LoadAsset(const Ptr<Archive>& archive, const std::string& assetName);
    /// A copy of the template at random near the origin.
    void Place(const Handle<SceneObject>& prefab);
    void LoadBoutique(int boutiqueId, bool newer);
    void SetLabel(int id);

    std::vector<Ptr<Archive>> _archives;
    std::vector<Handle<SceneObject>> _placed;
};
