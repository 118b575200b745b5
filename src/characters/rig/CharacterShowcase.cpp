/*
 * Shows one dressed, animated figure in a scene of its own. The first frame sets up the file
 * services, copies the needed packages out of a bundle, starts loading the figure and prepares the
 * animation player. From there callbacks carry on: the assembled figure gets its face and colours
 * and asks for its items, and the last item to report makes it visible and starts the animation.
 * The player therefore has to exist before that last report.
 */
#include "characters/rig/CharacterShowcase.h"

#include "assets/vorn/VornLoader.h"
#include "characters/animation/AnimationSetPlayer.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/Character.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "runtime/formats/Json.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/File.h"
#include "runtime/reflection/Describe.h"
#include "services/platform/VessaApplicationDetails.h"

#include <filesystem>

namespace Vessa::Vorn {
namespace {

// Used both for unpacking and for loading, so the two agree on the file: id 12 gives
// "3DPackages/Animation/animation.12.vorn".
std::string AnimationPath(int id)
{
    return fmt::format("3DPackages/Animation/animation.{}.vorn", id);
}

}

// Each path is both the entry's name in the archive and the place under the streaming assets. A
// file already there is kept, even if the bundle holds different content, and a path the archive
// lacks is passed over silently. Without a bundle nothing is copied.
void CharacterShowcase::Unpack(const std::vector<std::string>& paths)
{
    const auto bundle = Resources::FindFile("figures.bun");
    if (!bundle)
        return;
    const ZipReader archive(*bundle);
    const auto storage = IO::StoragePath::Instance();
    for (const std::string& path : paths) {
        const std::string target = storage->GetStreamingAssetsPath(path);
        if (File::Exists(target))
            continue;
        if (const ZipEntryInfo* entry = archive.Find(path)) {
            // The write needs its folder to exist, and on a fresh install it may not.
            std::filesystem::create_directories(std::filesystem::path(target).parent_path());
            File::WriteAllBytes(target, archive.Read(*entry));
        }
    }
}

void CharacterShowcase::OnFirstFrame()
{
    // Alone in its scene, it has the game's folders but none of the game's start-up.
    if (!IO::FileRequestManager::IsInstantiated())
        IO::FileRequestManager::Instantiate(IO::StoragePath::Instantiate(New<VessaApplicationDetails>()),
                                            IO::PlatformFileUtilities::Instantiate());
    Korrin::Services::AssetVornService::InitForVorn();
    const auto sequence = New<CharacterSystem::AnimationSetSequence>();
    sequence->ApplyJsonData(Sequence);
    std::vector<std::string> paths = Items;
    for (const char* standard : {Character::FemaleHeadTemplateFileName, Character::FemaleBodyTemplateFileName,
                                 Character::MaleBodyTemplateFileName})
        paths.emplace_back(standard);
    for (const int id : sequence->GetAllAnimationIds())
        paths.push_back(AnimationPath(id));
    // Has to follow the set-up of StoragePath, which supplies the target paths, and precede the
    // preloads below, which need the files in place.
    Unpack(paths);

    _figure = Character::Instantiate("Figure");
    _figure->GetTransform()->SetParent(GetTransform(), false);
    // The standard packages are read on the pool; the figure copies what they read once all three are in.
    Character::PreloadAll();
    if (Male)
        _figure->LoadMale(true, Weak(this, [this](const Handle<Character>&) { Assembled(); }));
    else
        _figure->LoadFemale(true, Weak(this, [this](const Handle<Character>&) { Assembled(); }));

    // The loaders start reading now and then move into the player. Dress gets them back through
    // Vorns, so this map must not be used after the move.
    std::map<int, Ptr<VornLoader>> vorns;
    for (const int id : sequence->GetAllAnimationIds()) {
        vorns[id] = New<VornLoader>(AnimationPath(id));
        vorns[id]->Preload();
    }
    _player = CharacterSystem::CharacterAnimationExtensions::CreateAnimationSetPlayer(
        _figure, sequence->GetEnumerator(), std::move(vorns));
}

// The face shape, lips and eyes load on their own and are not part of the item count, so the
// figure can become visible before they are applied.
void CharacterShowcase::Assembled()
{
    _figure->LoadFromProperties("face_shape",
                                New<PropertyTable>(PropertyTable{{"JawWidth", 50},
                                                                 {"ChinLength", 50},
                                                                 {"CheekFullness", 55},
                                                                 {"EyeSize", 60},
                                                                 {"NoseWidth", 50},
                                                                 {"LipFullness", 60},
                                                                 {"mouth_up", 45}}),
                                Weak(this, [this](const Ptr<VornLoader>& face) { _figure->Apply(face); }));
    _figure->LoadFromProperties("lip_color", New<PropertyTable>(PropertyTable{{"r", 0.85}, {"g", 0.2}, {"b", 0.4}}),
                                Weak(this, [this](const Ptr<VornLoader>& lips) { _figure->Apply(lips); }));
    _figure->LoadFromProperties("eye_color", New<PropertyTable>(PropertyTable{{"r", 0.45}, {"g", 0.3}, {"b", 0.18}}),
                                Weak(this, [this](const Ptr<VornLoader>& eyes) { _figure->Apply(eyes); }));
    Dress();
}

void CharacterShowcase::Dress()
{
    // Set before the first request, because every report counts it down. With three items it goes
    // 3, 2, 1, 0, and the third report passes the test below, in whatever order they arrive.
    _itemsLeft = int(Items.size());
    const auto worn = Weak(this, [this](const Ptr<VornLoader>& item) {
        // A null item is not applied but still counts, so one that could not be loaded does not
        // keep the figure hidden.
        if (item)
            _figure->Apply(item);
        if (--_itemsLeft > 0)
            return;
        _figure->SetActive(true);
        // The figure receives the clips before Play asks for them.
        for (const auto& [id, animation] : _player->Vorns())
            _figure->AddAnimation(animation);
        _player->Play();
    });
    for (const std::string& item : Items)
        _figure->LoadItem(item, "", {}, true, worn);
    // With no items there is no report to wait for, so the callback is run by hand: the count goes
    // from 0 to -1, which is not above 0, and the figure is shown at once.
    if (Items.empty())
        worn(nullptr);
}

}

DESCRIBE(Vessa::Vorn::CharacterShowcase)
{
    Base<Component>();
    // These are the inputs; the figure, the player and the count are made at run time and stay out
    // of the description.
    FIELDS(Items, Sequence, Male);
}
