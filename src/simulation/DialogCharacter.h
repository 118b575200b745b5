#pragma once

#include "simulation/QoxaCharacter.h"

class Animation;
class UserDataService;

namespace Vessa::WebService {
class BundleDownloadProgress;
}

namespace Korrin::Services {

enum class DialogPosition { Left, Right, Dressup, Profile, ShareOutfit };
DESCRIBE_ENUM(DialogPosition, Left, Right, Dressup, Profile, ShareOutfit)

/// A character seen close up, under the dialog camera and on its layer. It has no mind, and waits for its
/// creator to `Dress` it.
class DialogCharacter : public QoxaCharacter {
public:
    static constexpr auto DialogLayer = "Dialog";
    static constexpr auto DefaultLayer = "Default";
    static constexpr int IdleFaceAnimationAssetId = 611;
    static constexpr int IdleBodyAnimationAssetId = 689;
    static constexpr int GetNewNUXBodyAnimation() { return IdleBodyAnimationAssetId; }

    /// With a list of item ids, those are its `WearCloth`.
    DialogCharacter(int characterId, const Spawner& spawner, Handle<AssetVornService> packages,
                    Ptr<::UserDataService> player, DialogPosition position, Quality quality,
                    std::optional<std::vector<std::string>> clothList = {});
    ~DialogCharacter() override;

    DialogPosition Position = DialogPosition::Left;
    /// Written by the bundle service while it fetches the character's items: the download of their bundles, when
    /// there is one, and the share that has arrived.
    Ptr<Vessa::WebService::BundleDownloadProgress> BundleDownloadProgress;
    float DownloadProgress = 0;
    bool IsAllItemsDownloaded = false;

    /// What it was made to wear.
    ItemList WearCloth() const;
    void Dress() { Dress(WearCloth()); }
    using QoxaCharacter::Dress;
    /// The saved outfit of one of the player's staff, and the default one of anybody else.
    ItemList GetWearCloth(const Ptr<DB::Character>& definition) const;
    /// Texts that are not the id of an item are skipped.
    ItemList GetWearCloth(const std::vector<std::string>& itemIds) const;

    /// Also sets up the dialog camera.
    virtual void SetPosition(DialogPosition position);
    /// Dresses the same figure as somebody else.
    void ChangeCharacter(int characterId, DialogPosition position);
    void ResetToEmpty();
    void SetBodyActive(bool active);

    /// Paths are those of animation packages: see AssetVornService::GetAnimationPath.
    void PlayIdleAnimation();
    void PlayIdleAnimation(const std::string& facePath, const std::string& bodyPath);
    void DoAction(const std::string& facePath, const std::string& bodyPath);
    /// Loops the packages on a fresh clip player.
    void PlayAnimation(const std::string& facePath, const std::string& bodyPath);
    void PlayPropAnimation(const std::string& packagePath);
    /// The older direct player: keeps the clip player it finds, and loops the body package as one clip on all the
    /// figure but the head, under the face package's clip.
    void PlayAnimationOld(const std::string& facePath, const std::string& bodyPath);
    /// The older prop player: loops the clip of that name that the package service has already read, if any.
    void PlayPropAnimationOld(const std::string& propName);
    void PauseAnimation(bool isPause);
    void ResetLocalTransform();

protected:
    void OnConstructed() override;
    virtual void SetupRootPosition();
    void EquippedAsset(const Ptr<Equipment>& equipment) override;
    void UnequippedAsset(const Ptr<Equipment>& equipment) override;

private:
    void SetLayer(std::string_view layer);
    /// Gives the name of the clip, or nothing when the package has none for that layer.
    std::string AddAnimation(Animation& player, const std::string& part, const std::string& packagePath,
                             Vessa::Vorn::AnimLayers layer);
    /// Gives the clip a looping state of that layer number; false, with the error reported, when it takes none.
    static bool AddClip(Animation& player, const Handle<AnimationClip>& clip, const std::string& part,
                        const std::string& packagePath, int layer);
    /// One clip of the package's clips for every part of the figure but the head, kept until the character goes.
    Handle<AnimationClip> JoinedBodyClip(const std::string& packagePath);

    Ptr<::UserDataService> _player;
    std::optional<std::vector<std::string>> _clothList;
    std::vector<Handle<AnimationClip>> _joinedClips;
};

}
