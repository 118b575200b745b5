#include "features/contests/ContestService.h"

#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserContest.h"
#include "data/user/UserUnlockItem.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "features/contests/ContestNetwork.h"
#include "features/contests/ContestSystemWebService.h"
#include "features/dressup/CharacterEquipMethod.h"
#include "features/dressup/OutfitText.h"
#include "features/seasonpass/StylishStashService.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/formats/Encodings.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/SaveToGalleryService.h"
#include "services/platform/ScreenCapturer.h"
#include "services/platform/SystemInfo.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"

namespace Korrin::Services {

using Vessa::Net::Datamodel::RequestPriority;
using WebService::ContestSystemWebService;

namespace {

/// The player's social user id, or the placeholder while there is none.
std::string SocialUserId()
{
    const auto profile = DynamoDBService::MyUserProfile();
    return profile && !profile->user_id.empty() ? profile->user_id : "UserId";
}

/// The JPEG of the picture at most at that size, as base64.
std::string EncodedPicture(const Handle<Texture2D>& picture, Vector2 size)
{
    const Handle<Texture2D> shrunk =
        ContestService::ResizeTexture2D(picture, static_cast<int>(size.X), static_cast<int>(size.Y));
    const auto jpeg = shrunk->EncodeToJpeg();
    if (shrunk != picture)
        Vessa::ScreenCapturer::UnloadTexture(shrunk);
    return Base64::Encode(jpeg);
}

}

TransactionSubSubType ContestKindOf(const DB::Contest& contest)
{
    if (contest.IsBoutiqueContest())
        return TransactionSubSubType::boutique;
    if (contest.IsFashionContest())
        return TransactionSubSubType::fashion;
    if (contest.IsMakeupContest())
        return TransactionSubSubType::makeup;
    if (contest.IsDailyContest())
        return TransactionSubSubType::daily;
    if (contest.IsClientContest())
        return TransactionSubSubType::client;
    if (contest.IsMultiplexContest())
        return TransactionSubSubType::multiplex;
    return TransactionSubSubType::none;
}

std::string ContestService::GetCurrentDressingMeta(const Ptr<ICharacterEquipMethod>& equipMethod)
{
    Ptr<ICharacterEquipMethod> method = equipMethod;
    if (!method) {
        const auto player = Data()->GetUserCharacterByCharacterId(1);
        if (!player)
            return GetCurrentDressingMeta({}, nullptr, nullptr);
        method = New<UserCharacterEquipMethod>(Data(), player);
    }
    return GetCurrentDressingMeta(method->GetCharacterWornItemList(), method->GetCharacterEquippedPose(),
                                  method->GetCharacterEquippedExpression());
}

std::string ContestService::GetCurrentDressingMeta(const std::vector<Ptr<DB::Item>>& worn, const Ptr<DB::Pose>& pose,
                                                   const Ptr<DB::Expression>& expression)
{
    return OutfitText::Write(*Data(), worn, pose, expression, SocialUserId());
}

std::string ContestService::BoutiqueMeta()
{
    const std::string userId = SocialUserId();
    if (userId == "UserId")
        return {};
    return fmt::format(R"({{"json":[],"vorn":[],"pose":0,"user_id":{},"gem":0,"coin":0}})", userId);
}

Handle<Texture2D> ContestService::ResizeTexture2D(const Handle<Texture2D>& texture, int toWidth, int toHeight)
{
    if (texture->Width() <= toWidth && texture->Height() <= toHeight)
        return texture;
    const Handle<RenderTexture> target = RenderTexture::GetTemporary(toWidth, toHeight, 24);
    Handle<Texture2D> shrunk;
    {
        const ActiveTargetScope active(target);
        Graphics::Blit(texture, target);
        shrunk = NewThing<Texture2D>(toWidth, toHeight, TextureFormat::RGB24);
        shrunk->ReadPixels({0, 0, static_cast<float>(toWidth), static_cast<float>(toHeight)});
        shrunk->Apply();
    }
    RenderTexture::ReleaseTemporary(target);
    return shrunk;
}

void ContestService::SubmitSnapshot(const Ptr<DB::Contest>& contest, const Handle<Texture2D>& picture, bool isFashion,
                                    const Ptr<ICharacterEquipMethod>& equipMethod,
                                    std::function<void(bool, int)> callback)
{
    if (!contest || !Data()->CanSpendKey(contest->ReqKey))
        return callback(false, -1);
    std::vector<Ptr<DB::Item>> worn;
    std::string meta;
    if (isFashion) {
        meta = GetCurrentDressingMeta(equipMethod);
        if (equipMethod)
            worn = equipMethod->GetCharacterWornItemList();
    } else {
        meta = BoutiqueMeta();
    }
    const bool first = !HasJoinContest(contest->ContestId);
    Json arguments = Arguments(contest);
    arguments.Set("device_unqiue_id", Vessa::SystemInfo::DeviceUniqueIdentifier());
    arguments.Set("record_id", RecordIdOf(contest->ContestId));
    arguments.Set("image_data", EncodedPicture(picture, isFashion ? FashionSnapshotSize : BoutiqueSnapshotSize));
    arguments.Set("meta", meta);
    const auto request = ContestSystemWebService().ActionSubmitContest(
        arguments,
        ContestNetwork::NextPass(Keep(this, [this, contest, worn, isFashion, first, callback](const Json& reply) {
            const bool success = ContestSystemWebService::IsSuccess(reply);
            // The entry's record, its keys and a first entry's stash gems are one commit: apart, a kill after the
            // record lost the gems, which only a first entry drops in.
            Data()->Atomically([&] { BookEntry(reply, success, first, contest, worn, isFashion); });
            callback(success, 0);
        })));
    request->ErrorHandler = ContestNetwork::Failed("Contest submission: ", [callback] { callback(false, -2); });
    request->Commit(RequestPriority::High);
}

void ContestService::BookEntry(const Json& reply, bool success, bool first, const Ptr<DB::Contest>& contest,
                               const std::vector<Ptr<DB::Item>>& worn, bool isFashion)
{
    if (const Json& data = reply["data"]; data.IsTable())
        UpdateRecordData(data);
    if (!success)
        return;
    Data()->SpendKey(contest->ReqKey, TransactionPlace::CHALLENGE);
    if (const auto statistics = StatisticsService::Instance())
        statistics->LogTransaction(TransactionType::keys_out, TransactionSubType::show, ContestKindOf(*contest),
                                   contest->ReqKey, contest->ContestId, contest->Title, 0, "");
    if (isFashion) {
        try {
            for (const auto& item : worn)
                if (const auto unlock =
                        item ? Data()->getUserUnlockItemByUnlockId(UnlockTypeEnum::Item, item->ItemId) : nullptr)
                    unlock->UpdateSubmitedGameTimeAndCount(contest->ContestId);
        } catch (const std::exception& error) {
            Log::Warning("ContestServer Set SubmitedCount Fail {}", error.what());
        }
    }
    if (first)
        StylishStashService::Instance()->AddStashGem(StylishStashService::StylishStashTransactionPlace::Challenge);
}

void ContestService::CheatSubmitSnapshot(const Ptr<DB::Contest>& contest, const Bytes& png,
                                         std::function<void(bool, int)> callback)
{
    Json arguments = Arguments(contest);
    arguments.Set("device_unqiue_id", Random::Shared().Next(0, 1'000'000'000));
    arguments.Set("record_id", 0);
    arguments.Set("image_data", Base64::Encode(png));
    const auto request = ContestSystemWebService().ActionSubmitContest(
        arguments, ContestNetwork::NextPass([callback](const Json&) { callback(true, 0); }));
    request->ErrorHandler = ContestNetwork::Failed("Contest developer entry: ", [callback] { callback(false, -2); });
    request->Commit(RequestPriority::High);
}

void ContestService::UploadImage(const Handle<Texture2D>& picture, const std::string& recordId, bool isShareOutfit,
                                 const std::function<void(bool, const std::string&)>& callback)
{
    if (!picture)
        return callback(false, {});
    Json arguments = Arguments(nullptr);
    arguments.Set("device_unqiue_id", Vessa::SystemInfo::DeviceUniqueIdentifier());
    arguments.Set("record_id", recordId);
    arguments.Set("image_data", EncodedPicture(picture, isShareOutfit ? FashionSnapshotSize : BoutiqueSnapshotSize));
    arguments.Set("meta", "");
    const auto request = ContestSystemWebService().ActionUploadShareImage(
        arguments, ContestNetwork::NextPass([callback](const Json& reply) {
            const Json& path = reply["imagePath"];
            callback(ContestSystemWebService::IsSuccess(reply), path.IsText() ? path.ToString() : std::string());
        }));
    request->ErrorHandler = ContestNetwork::Failed("Share upload: ", [callback] { callback(false, {}); });
    request->Commit(RequestPriority::High);
}

void ContestService::SaveToGallery(const Ptr<DB::Contest>& contest, const Bytes& jpeg, std::function<void(bool)> report)
{
    SaveToGallery(jpeg, fmt::format("contest_{}_", contest ? contest->ContestId : 0), std::move(report));
}

void ContestService::SaveEntryPicture(const Ptr<DB::Contest>& contest, const Handle<Texture2D>& picture,
                                      std::function<void(bool)> report)
{
    try {
        // A picture that cannot be read throws on its encoding, as a save can.
        SaveToGallery(contest, picture ? picture->EncodeToJpeg() : Bytes(), report);
    } catch (const std::exception& error) {
        Log::Exception(error);
        report(false);
    }
}

void ContestService::SaveBoutiquePicture(const Handle<Texture2D>& picture, std::function<void(bool)> report)
{
    Bytes jpeg;
    try {
        jpeg = picture->EncodeToJpeg();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    if (jpeg.empty())
        return report(false);
    SaveToGallery(jpeg, "boutique_", std::move(report));
}

// A failing album still answers, so that a screen waiting for it ends its loading.
void ContestService::SaveToGallery(const Bytes& jpeg, const std::string& name, std::function<void(bool)> report)
{
    try {
        const auto gallery = ServiceContainer::TryResolve<Vessa::Services::SaveToGallery::ISaveToGalleryService>();
        if (!gallery)
            return report(false);
        gallery->SaveImageToPhotoAlbum(jpeg, name, "jpg", report);
    } catch (const std::exception& error) {
        Log::Exception(error);
        report(false);
    }
}

}
