/*
 * Loads furniture archives chosen through two databases and places an instance of each near the
 * origin. The user database says which furniture belongs to a boutique, and the app database gives
 * the archive and asset name for each piece. Single steps, whole boutiques and lookups by id lead
 * to LoadAssetBundle or LoadAssetBundleNew, which finish at once or through ArtLoader; the
 * reference chair is read from built-in files instead. These paths meet in LoadAsset, which holds
 * on to the archive, and Place, which records the object for the scripted checks.
 */
#include "devtools/testers/loading/TestBoutiqueLoader.h"

#include "data/boutique/Furniture.h"
#include "data/user/UserFurniture.h"
#include "devtools/testers/TesterStartup.h"
#include "engine/Application.h"
#include "engine/resources/Archive.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "kits/widgets/Label.h"
#include "net/HttpRequest.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/StatisticsCollector.h"
#include "services/platform/VessaApplicationDetails.h"

#include <cmath>

using Korrin::Models::DB::UserFurniture;
using DbFurniture = Korrin::Models::DB::Furniture;

namespace {
constexpr Color Green{0.18f, 0.7f, 0.65f};

// A missing file gives a null connection instead of an attempt to open it, and DBOK relies on that
// null to tell that a database is absent.
Ptr<SQLite::ISQLiteConnection> OpenIfThere(const std::string& path)
{
    return File::Exists(path) ? Ptr<SQLite::ISQLiteConnection>(New<SQLite::SQLiteConnection>(path, true)) : nullptr;
}
}

bool TestBoutiqueLoader::DBOK() const
{
    return AppDbConn && UserDbConn;
}

void TestBoutiqueLoader::OnFirstFrame()
{
    const auto details = TesterStartup::Run(TesterStartup::Details::WithVersions);
    Vessa::Net::HttpRequest::CurrentLoadLocation = Vessa::Net::LoadLocation::VessaACP;
    // The collector is created before the list is loaded, because the events sent during that load
    // reach the statistics only if stats is set.
    stats = Vessa::Diagnostics::StatisticsCollector::Instantiate(details);
    Log::Info("TestBoutiqueLoader Start");
    UserDbConn = OpenIfThere(Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath("user.db"));
    AppDbConn = OpenIfThere(Vessa::IO::FileRequestManager::Instance()->FilePath("app.db"));
    Log::Info("TestBoutiqueLoader Awake");
    // The list is loaded here only if a button is assigned as well; otherwise LoadFurnitureList
    // has to be called separately.
    if (DBOK() && button) {
        Log::Info("It's all ok");
        button->SetColor(Green);
        LoadFurnitureList(boutiqueID);
    }
    DevTester::OnFirstFrame();
}

// The value is logged even without a collector, so the log alone shows the steps in order.
void TestBoutiqueLoader::Event(const std::string& name, const std::string& value) const
{
    if (stats)
        stats->LogEvent(name, Vessa::Diagnostics::EventParameters{{"Event", Value(value)}});
    Log::Info("{}: {}", name, value);
}

void TestBoutiqueLoader::SetLabel(int id)
{
    if (label)
        label->SetText(fmt::format("NextAssetID:{}", id));
}

std::string TestBoutiqueLoader::StreamingFile(const std::string& fileName) const
{
    // The game keeps its unpacked and downloaded archives in the storage layout's content folder.
    return Path::JoinInside(Vessa::IO::StoragePath::Instance()->StreamingAssetsPath(), fileName);
}

// A set BuiltInFolder takes precedence and its path is returned without a check that the file
// exists. Only with an empty folder is the resource lookup used, and there a name that is not
// found throws.
std::string TestBoutiqueLoader::BuiltIn(const std::string& name) const
{
    if (!BuiltInFolder.empty())
        return Path::Join(Application::Settings().DataFolder, BuiltInFolder, name);
    if (const auto path = Resources::FindFile(name))
        return *path;
    throw FileError("No built-in resource {}", name);
}

void TestBoutiqueLoader::LoadFurnitureList(int boutiqueId)
{
    Event("Tester", "Furniture List Loading");
    // The list is rebuilt from nothing on each call, so entries of a boutique listed earlier do
    // not remain.
    TheList.clear();
    SetLabel(NextIndex);
    if (DBOK()) {
        Log::Info("Count:{}", SQLite::TableQuery<UserFurniture>(UserDbConn).Count());
        const auto rows =
            SQLite::TableQuery<UserFurniture>(UserDbConn).Where(&UserFurniture::UserBoutiqueId, boutiqueId).ToList();
        Log::Info("Found!!:{}", rows.size());
        for (const auto& row : rows) {
            const auto furniture = SQLite::TableQuery<DbFurniture>(AppDbConn)
                                       .Where(&DbFurniture::FurnitureId, row->FurnitureId.Get())
                                       .First();
            // Entries are distinct by archive name, not by furniture id. Rows that lead to
            // archives A, B and A give two entries, A and B, in the order first met.
            if (std::ranges::any_of(
                    TheList, [&](const Furniture& entry) { return entry.BundleName == furniture->BundleName; })) {
                Log::Info("Loaded");
                continue;
            }
            TheList.push_back({furniture->FurnitureId, furniture->BundleName, furniture->ResourcePath});
        }
        Log::Info("Total Distinct:{}", TheList.size());
        Event("Tester", fmt::format("Furniture List Distinct Count{}", TheList.size()));
        if (!TheList.empty()) {
            // Only a list with entries moves NextIndex to the start, which is what lets LoadNext
            // work.
            NextIndex = 0;
            SetLabel(TheList.front().id);
            if (buttonsingle)
                buttonsingle->SetColor(Green);
        }
    }
    Event("Tester", "Furniture List Loaded");
}

void TestBoutiqueLoader::LoadNext()
{
    // An index of -1 means that nothing is left to load. The upper bound also covers an index left
    // over from a longer list.
    if (NextIndex < 0 || NextIndex >= static_cast<int>(TheList.size()))
        return;
    const Furniture entry = TheList[static_cast<size_t>(NextIndex)];
    Event("Tester", "Loading" + entry.BundleName);
    LoadAssetBundle(entry.BundleName + std::string(Archive::Extension), entry.ResourceName);
    // The index moves on after the load call, so a synchronous load that throws leaves it on the
    // same entry. With three entries it runs 0, 1, 2 and then -1, where the label shows -1 and
    // further calls do nothing until the list is loaded again.
    if (++NextIndex >= static_cast<int>(TheList.size()))
        NextIndex = -1;
    SetLabel(NextIndex < 0 ? -1 : TheList[static_cast<size_t>(NextIndex)].id);
}

// Turns a null archive into an exception, so the callers need no check of their own before Place.
// The archive is stored in _archives before the asset is requested, and nothing here removes it,
// so it stays held as long as this loader.
Handle<SceneObject> TestBoutiqueLoader::LoadAsset(const Ptr<Archive>& archive, const std::string& assetName)
{
    if (!archive)
        throw FileError("The archive cannot be read");
    _archives.push_back(archive);
    return archive->Require<SceneObject>(assetName);
}

void TestBoutiqueLoader::Place(const Handle<SceneObject>& prefab)
{
    const Handle<SceneObject> placed = Instantiate(prefab);
    // A random point inside the unit circle, three times as far out.
    float x = 0, y = 0;
    // Points are drawn from a square in steps of a thousandth and rejected outside the unit
    // circle, which avoids crowding in the corners. 0.9 and 0.8 give 0.81 + 0.64 = 1.45 and are
    // drawn again; 0.6 and -0.5 give 0.61 and place the object at 1.8, -1.5. ExpectPlaced depends
    // on this radius of 3.
    do {
        x = static_cast<float>(Random::Shared().Range(-1000, 1000)) / 1000;
        y = static_cast<float>(Random::Shared().Range(-1000, 1000)) / 1000;
    } while (x * x + y * y > 1);
    placed->GetTransform()->SetPosition({3 * x, 3 * y, 0});
    _placed.push_back(placed);
}

// With LoadAsync set, this returns as soon as the request is started, and the object appears later
// through ArtLoader. Otherwise the object has been placed when the call returns, and a failure
// throws straight to the caller.
void TestBoutiqueLoader::LoadAssetBundle(const std::string& bundleFileName, const std::string& assetName)
{
    Event("TesterLoader", "LoadAssetBundle:" + bundleFileName);
    const std::string path = StreamingFile(bundleFileName);
    if (LoadAsync) {
        Event("TesterLoader", "AsyncLoading:" + bundleFileName);
        StartRoutine(ArtLoader(Handle<TestBoutiqueLoader>(this), Archive::FromFileAsync(path), assetName));
        return;
    }
    Event("TesterLoader", "SyncLoading:" + bundleFileName);
    const auto archive = Archive::FromFile(path);
    Event("TesterLoader", "SyncLoading:LoadAsset");
    const auto prefab = LoadAsset(archive, assetName);
    Event("TesterLoader", "SyncLoading:Instantiation");
    Place(prefab);
}

// Differs from LoadAssetBundle only in the synchronous case, where the whole file is read into
// memory and the archive is built from those bytes. With LoadAsync set, both take the same route.
void TestBoutiqueLoader::LoadAssetBundleNew(const std::string& bundleFileName, const std::string& assetName)
{
    Event("TesterLoader", "LoadAssetBundle:" + bundleFileName);
    const std::string path = StreamingFile(bundleFileName);
    if (LoadAsync) {
        Event("TesterLoader", "AsyncLoading:" + bundleFileName);
        StartRoutine(ArtLoader(Handle<TestBoutiqueLoader>(this), Archive::FromFileAsync(path), assetName));
        return;
    }
    Event("TesterLoader", "SyncLoading(New):" + bundleFileName);
    // Declared outside the block so that the bytes outlive the two streams, which are gone before
    // the archive is built.
    Bytes bytes;
    {
        FileStream file(path);
        MemoryStream memory;
        memory.Write(file.ReadBytes(static_cast<size_t>(File::Length(path))));
        bytes = memory.Data();
    }
    const auto archive = Archive::FromBytes(std::move(bytes));
    Event("TesterLoader", "SyncLoading:LoadAsset(New)");
    const auto prefab = LoadAsset(archive, assetName);
    Event("TesterLoader", "SyncLoading:Instantiation(New)");
    Place(prefab);
}

Routine TestBoutiqueLoader::ArtLoader(Handle<TestBoutiqueLoader> self, Ptr<Loading<Ptr<Archive>>> request,
                                      std::string assetName)
{
    // The request is polled every 0.1 seconds, so a finished load may be noticed up to about that
    // much later; one that is already done goes through without a wait.
    while (!request->IsDone())
        co_yield WaitSeconds{0.1f};
    // The loader may have gone during the wait. No suspension follows this check, so one test
    // covers the rest of the routine.
    if (!self)
        co_return;
    self->Event("TesterLoader", "AsyncLoading:LoadAsset");
    const auto prefab = self->LoadAsset(request->Result(), assetName);
    self->Event("TesterLoader", "AsyncLoading:Instantiation");
    self->Place(prefab);
}

void TestBoutiqueLoader::LoadBoutique(int boutiqueId, bool newer)
{
    if (!DBOK())
        return;
    Log::Info("Count:{}", SQLite::TableQuery<UserFurniture>(UserDbConn).Count());
    const auto rows =
        SQLite::TableQuery<UserFurniture>(UserDbConn).Where(&UserFurniture::UserBoutiqueId, boutiqueId).ToList();
    Log::Info("Found!!:{}", rows.size());
    for (const auto& row : rows) {
        const auto furniture =
            SQLite::TableQuery<DbFurniture>(AppDbConn).Where(&DbFurniture::FurnitureId, row->FurnitureId.Get()).First();
        // Loaded lasts across calls and is shared by both loading variants, so an archive
        // requested for one boutique is skipped for the next. LoadNext and the lookups by id do
        // not consult it and can place the same furniture again.
        if (Loaded.contains(furniture->BundleName)) {
            Log::Info("Already loaded!!!!");
            continue;
        }
        // The name is entered before the load starts, because a background load may still be
        // running when the next row asks for the same archive.
        Loaded.insert_or_assign(furniture->BundleName, furniture->BundleName);
        const std::string file = furniture->BundleName + std::string(Archive::Extension);
        if (newer)
            LoadAssetBundleNew(file, furniture->ResourcePath);
        else
            LoadAssetBundle(file, furniture->ResourcePath);
    }
}

void TestBoutiqueLoader::LoadBoutiqueFurnitures(int boutiqueId)
{
    LoadBoutique(boutiqueId, false);
}

void TestBoutiqueLoader::LoadBoutiqueFurnituresNew(int boutiqueId)
{
    LoadBoutique(boutiqueId, true);
}

void TestBoutiqueLoader::LoadResourcesOldAssetBundle()
{
    Event("TesterLoader", "LoadFurnitureassetbundleOld");
    // Reads the file whole and places the object before returning, whatever LoadAsync says. The
    // ".old" suffix follows the extension, so the two builds can share a folder.
    Place(LoadAsset(
        Archive::FromBytes(File::ReadAllBytes(BuiltIn(ReferenceBundle + std::string(Archive::Extension) + ".old"))),
        ReferenceAsset));
}

void TestBoutiqueLoader::LoadResourcesAssetBundle()
{
    Event("TesterLoader", "LoadFurnitureassetbundleNew");
    // The asset name is the same as for the older build, so both archives must contain it under
    // that path.
    Place(LoadAsset(Archive::FromBytes(File::ReadAllBytes(BuiltIn(ReferenceBundle + std::string(Archive::Extension)))),
                    ReferenceAsset));
}

void TestBoutiqueLoader::LoadFurnitureID()
{
    Event("TesterLoader", "LoadFurnitureID");
    // The id is looked up in the app database alone, so the furniture need not belong to the
    // player. AppDbConn must be open for this.
    const auto furniture =
        SQLite::TableQuery<DbFurniture>(AppDbConn).Where(&DbFurniture::FurnitureId, FurnitureID).First();
    Event("TesterLoader", "Calling function");
    LoadAssetBundle(furniture->BundleName + std::string(Archive::Extension), furniture->ResourcePath);
}

void TestBoutiqueLoader::LoadFurnitureIDNew()
{
    Event("TesterLoader", "LoadFurnitureID New");
    // The same lookup as in LoadFurnitureID; only the loader called at the end differs, so the two
    // can be compared on one piece.
    const auto furniture =
        SQLite::TableQuery<DbFurniture>(AppDbConn).Where(&DbFurniture::FurnitureId, FurnitureID).First();
    Event("TesterLoader", "Calling function New");
    LoadAssetBundleNew(furniture->BundleName + std::string(Archive::Extension), furniture->ResourcePath);
}

std::string TestBoutiqueLoader::GetFileMD5(std::span<const uint8_t> bytes)
{
    // The 16 bytes of an MD5 digest become 32 upper-case hex digits.
    return Hex::Encode(Digest::Md5(bytes), Hex::Case::Upper);
}

void TestBoutiqueLoader::CompareAssetFiles()
{
    Event("TesterLoader", "CompareAssetFiles");
    const std::string file = ReferenceBundle + std::string(Archive::Extension);
    // The three digests are, in order, the built-in file, its older twin and the unpacked copy in
    // the streaming folder; the numbers in the verdict refer to this order.
    const std::string md1 = GetFileMD5(File::ReadAllBytes(BuiltIn(file)));
    const std::string md2 = GetFileMD5(File::ReadAllBytes(BuiltIn(file + ".old")));
    const std::string md3 = GetFileMD5(File::ReadAllBytes(StreamingFile(file)));
    Log::Info("MD01:{}", md1);
    Log::Info("MD02:{}", md2);
    Log::Info("MD03:{}", md3);
    if (stats)
        stats->LogEvent("TesterLoader",
                        Vessa::Diagnostics::EventParameters{{"MD5", Value(md1 + ":" + md2 + ":" + md3)}});
    // The unpacked copy is matched against the built-in file first, so three equal files read
    // "Same as 1". Digests X, Y, Y give "Same as 2". The last case is left for X, X, Y, where the
    // two built-in files agree and the unpacked one differs.
    const std::string verdict = md1 != md2 && md2 != md3 && md1 != md3 ? "All Different"
                                : md3 == md1                           ? "Same as 1"
                                : md3 == md2                           ? "Same as 2"
                                                                       : "WTF";
    if (label)
        label->SetText(verdict);
    Found("CompareAssetFiles: " + verdict);
}

Routine TestBoutiqueLoader::CreateAssetFromFile(Handle<TestBoutiqueLoader> self, std::string filePath,
                                                std::string objectName, std::function<void(Ptr<Archive>)> callback)
{
    Log::Info("Create asset:{}", filePath);
    if (!self->LoadAsync) {
        const auto archive = Archive::FromFile(filePath);
        if (callback)
            callback(archive);
        co_return;
    }
    Ptr<Loading<Ptr<Archive>>> request;
    // A request that cannot even be started is logged and reported to the callback as a null
    // archive, so the caller still gets an answer.
    try {
        request = Archive::FromFileAsync(filePath);
    } catch (const std::exception& error) {
        Log::Exception(error);
        if (callback)
            callback(nullptr);
        co_return;
    }
    while (!request->IsDone()) {
        // Giving up here is silent: the callback is not called once the loader is gone or Unloaded
        // is set.
        if (!self || self->Unloaded)
            co_return;
        co_yield EndOfFrame{};
    }
    if (const auto archive = request->Result()) {
        // The object is created before the callback runs, so the callback can count on it. It is
        // not entered in _placed, so ExpectPlaced leaves it out.
        Instantiate(archive->Require<SceneObject>(objectName));
        if (callback)
            callback(archive);
    }
}

// The scripted run

void TestBoutiqueLoader::MakeReferenceChair()
{
    // BuiltInFolder must be set for this, since with an empty one BuiltIn looks in the game's own
    // resources and not in the folder written here. Both files come from the same unpacked
    // archive, so CompareAssetFiles then reports "Same as 1".
    const std::string file = ReferenceBundle + std::string(Archive::Extension);
    const std::string folder = Path::Join(Application::Settings().DataFolder, BuiltInFolder);
    Directory::Create(folder);
    File::Copy(StreamingFile(file), Path::Join(folder, file), true);
    File::Copy(StreamingFile(file), Path::Join(folder, file + ".old"), true);
}

bool TestBoutiqueLoader::RunCommand(const std::string& command)
{
    if (command.starts_with("ExpectPlaced ")) {
        // The number starts after the 13 characters of "ExpectPlaced ", space included. std::stoi
        // throws on text without a number, and the conversion runs inside the function handed to
        // Boundary.
        Boundary(command, [&] { ExpectPlaced(std::stoi(command.substr(13))); });
        return true;
    }
    if (command.starts_with("ExpectLabel ")) {
        ExpectLabel(command.substr(12));
        return true;
    }
    return false;
}

void TestBoutiqueLoader::ExpectPlaced(int count)
{
    // Objects that have since been destroyed are dropped first, because the position check below
    // reads each remaining one.
    std::erase_if(_placed, [](const Handle<SceneObject>& object) { return !object; });
    const bool near = std::ranges::all_of(_placed, [](const Handle<SceneObject>& object) {
        const Vector3 at = object->GetTransform()->Position();
        // Place multiplies a point of the unit circle by 3, so the limit has a margin of 0.0001
        // for float rounding at the rim.
        return std::hypot(at.X, at.Y) <= 3.0001f && at.Z == 0;
    });
    // The count is a minimum: five objects satisfy "ExpectPlaced 4". One object outside the radius
    // or off the plane fails the check whatever the count.
    Found(fmt::format("{} pieces of furniture stand within 3 of the origin", _placed.size()),
          static_cast<int>(_placed.size()) < count || !near);
}

void TestBoutiqueLoader::ExpectLabel(const std::string& text)
{
    // A missing label is treated as an empty text. The comparison is exact, so the prefix written
    // by SetLabel belongs in the command, as in "ExpectLabel NextAssetID:-1" after the list has
    // run out.
    const std::string shown = label ? label->Text() : std::string();
    Found(fmt::format("the label reads \"{}\"", shown), shown != text);
}

DESCRIBE(TestBoutiqueLoader)
{
    Base<DevTester>();
    FIELDS(boutiqueID, button, buttonsingle, label, LoadAsync, Unloaded, NextIndex, FurnitureID, ReferenceBundle,
           ReferenceAsset, BuiltInFolder);
    Accessor("DBOK", &Type::DBOK);
    Accessor("ListCount", [](const Type& loader) { return static_cast<int>(loader.TheList.size()); });
    METHODS(LoadNext, LoadCurrentBoutiqueFurnitures, LoadCurrentBoutiqueFurnituresNew, LoadResourcesOldAssetBundle,
            LoadResourcesAssetBundle, LoadFurnitureID, LoadFurnitureIDNew, CompareAssetFiles, MakeReferenceChair);
}
