#pragma once

#include "devtools/testers/DevTester.h"

class Archive;

/// Loads one fitting-room archive through the file request manager, renders every texture of the package inside it
/// again at half size, and places three copies of it. It loads its archive at most once.
class AssetBundleTester : public DevTester {
public:
    AssetBundleTester() : DevTester("AssetBundleTester") {}

    bool LoadAsync = false;
    bool Unloaded = false;
    Ptr<Archive> AssetBundle;
    /// The archive's name before its extension, and the object inside it.
    std::string BundleName = "Furniture01.Fitting1_L01";
    std::string ObjectName = "Fitting1_L01";

    void LoadAssetBundle();
    static Routine CreateAssetFromFile(Handle<AssetBundleTester> self, std::string filePath,
                                       std::function<void()> callback);

protected:
    void OnFirstFrame() override;
    bool RunCommand(const std::string& command) override;

private:
    void Process();

    std::vector<Handle<SceneObject>> _copies;
};
