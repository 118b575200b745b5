/*
 * Puts a shop into the scene, either from ShopPrefab or from an archive on disk, and takes it away
 * again after a delay. Both ways in set rootobj, run Fixit to give the wall pieces their
 * visibility components, and start WatiAndDestroy. rootobj is the shared state: WallSections
 * searches below it, so wiring, hiding and checking find nothing while it is empty. The scripted
 * commands check the wiring, the visible renderers and whether a shop is present.
 */
#include "devtools/testers/loading/DebugShopLoader.h"

#include "engine/Application.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Archive.h"
#include "engine/scene/SceneObject.h"
#include "foundation/io/StoragePath.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "world/shop/VisibilityCache.h"
#include "world/shop/WallVisibilityController.h"

// MakeShopBundle writes to this path and DoSomething reads from it, so both follow a change of
// StorageCardFolder or ShopBundle.
std::string DebugShopLoader::ShopPath() const
{
    return Path::Join(Application::Settings().DataFolder, StorageCardFolder, "StreamingAssets",
                      ShopBundle + std::string(Archive::Extension));
}

std::vector<Handle<Transform>> DebugShopLoader::WallSections() const
{
    std::vector<Handle<Transform>> sections;
    if (!rootobj)
        return sections;
    for (const Handle<Transform>& transform : rootobj->GetComponentsInChildren<Transform>(true))
        if (transform->GetObject()->Tag == WallSectionTag)
            sections.push_back(transform);
    return sections;
}

void DebugShopLoader::LoadPrefab()
{
    if (!ShopPrefab)
        return;
    rootobj = Instantiate(ShopPrefab);
    // Fixit finds the walls through rootobj, so it has to come after the assignment.
    Fixit();
    StartRoutine(WatiAndDestroy(Handle<DebugShopLoader>(this)));
}

void DebugShopLoader::DoSomething()
{
    // A shop that still stands blocks another load; WatiAndDestroy empties rootobj and so opens
    // the way again.
    if (rootobj)
        return;
    Log::Info("Do Something");
    Log::Info("Persistent:{}", Application::Settings().DataFolder);
    Log::Info("Data:{}", Vessa::IO::StoragePath::Instance()->ApplicationPath());
    if (Async || !File::Exists(ShopPath()))
        return;
    if (!assetBundle)
        assetBundle = Archive::FromFile(ShopPath());
    if (!assetBundle)
        return;
    const std::vector<Handle<SceneObject>> objects = assetBundle->LoadAll<SceneObject>();
    for (const Handle<SceneObject>& object : objects)
        Log::Info("Object:{}", object->Name());
    if (objects.empty())
        return;
    // The first object in the archive is taken as the shop; the others are only logged.
    rootobj = Instantiate(objects.front());
    Fixit();
    StartRoutine(WatiAndDestroy(Handle<DebugShopLoader>(this)));
    assetBundle->Unload(false);
    // With the field cleared, the next call opens the file again instead of using an archive that
    // was unloaded.
    assetBundle = nullptr;
}

void DebugShopLoader::Fixit()
{
    for (const Handle<Transform>& section : WallSections())
        for (const Handle<Transform>& child : section->Children()) {
            const Handle<SceneObject> piece = child->GetObject();
            // Existing components are reused and Targets is replaced rather than extended, so a
            // second run leaves each piece with a single target, as ExpectWalls demands.
            const Handle<VisibilityCache> cache = piece->GetOrAddComponent<VisibilityCache>();
            piece->GetOrAddComponent<WallVisibilityController>()->Targets = {cache};
        }
}

void DebugShopLoader::DisableIt()
{
    if (!rootobj)
        return;
    for (const Handle<Transform>& section : WallSections()) {
        Log::Info("Found a wall section");
        // Children without a controller, such as those Fixit has not reached, are passed over.
        for (const Handle<Transform>& child : section->Children())
            if (const auto controller = child->GetObject()->GetComponent<WallVisibilityController>())
                controller->SetVisible(false);
    }
}

Routine DebugShopLoader::WatiAndDestroy(Handle<DebugShopLoader> self)
{
    co_yield WaitSeconds{15};
    // The tester can disappear during the 15 seconds, so its handle is tested before rootobj is
    // used. The exchange empties rootobj before the shop is destroyed, so no later call picks up
    // the object being removed.
    if (!self)
        co_return;
    if (const Handle<SceneObject> shop = std::exchange(self->rootobj, {}))
        Destroy(shop);
}

// The scripted run

void DebugShopLoader::MakeShopBundle()
{
    const std::string source =
        Path::JoinInside(Vessa::IO::StoragePath::Instance()->StreamingAssetsPath(), "Shop01.ggl.assetbundle");
    // The target folder has to exist before the file is copied into it.
    Directory::Create(Path::DirectoryName(ShopPath()));
    File::Copy(source, ShopPath(), true);
}

void DebugShopLoader::ExpectWalls(bool visible)
{
    int wired = 0, shown = 0, pieces = 0;
    for (const Handle<Transform>& section : WallSections())
        for (const Handle<Transform>& child : section->Children()) {
            ++pieces;
            const auto controller = child->GetObject()->GetComponent<WallVisibilityController>();
            // The comparison adds 0 or 1: a piece counts as wired when its controller has exactly
            // one target and that target is the piece's own cache.
            wired += controller && controller->Targets.size() == 1 &&
                     controller->Targets.front() == child->GetObject()->GetComponent<VisibilityCache>();
            for (const Handle<Renderer>& renderer : child->GetObject()->GetComponentsInChildren<Renderer>(true))
                shown += renderer->IsEnabled();
        }
    // At least one piece is required, since a shop without walls would otherwise pass as hidden.
    // With 4 pieces, 4 wired and 3 renderers enabled, the check for shown walls passes and the one
    // for hidden walls fails; one enabled renderer is enough for shown, while hidden needs none.
    const bool sound = pieces > 0 && wired == pieces && (visible ? shown > 0 : shown == 0);
    Found(fmt::format("{} wall pieces, {} wired, {} renderers showing", pieces, wired, shown), !sound);
}

bool DebugShopLoader::RunCommand(const std::string& command)
{
    if (command == "ExpectWallsShown" || command == "ExpectWallsHidden") {
        ExpectWalls(command == "ExpectWallsShown");
        return true;
    }
    if (command == "ExpectShopGone" || command == "ExpectShopShown") {
        const bool want = command == "ExpectShopShown";
        Found(rootobj ? "a shop is shown" : "no shop is shown", static_cast<bool>(rootobj) != want);
        return true;
    }
    return false;
}

DESCRIBE(DebugShopLoader)
{
    Base<DevTester>();
    FIELDS(Async, ShopPrefab, StorageCardFolder, ShopBundle);
    METHODS(LoadPrefab, DoSomething, Fixit, DisableIt, MakeShopBundle);
}
