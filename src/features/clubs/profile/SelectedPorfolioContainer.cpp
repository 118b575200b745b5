/*
 * Shows one contest entry large and lets its picture be saved to the gallery. Init fills the
 * labels and asks the texture loader for the picture; the answer ends in ShowPicture, which takes
 * the loading icon away and decides whether the download button appears. TexturePath ties the
 * steps together: it tells a current answer from a late one, names the image that Download fetches
 * again as bytes, and is what Destroy unloads.
 */
#include "features/clubs/profile/SelectedPorfolioContainer.h"

#include "bundles/loaders/WWWTextureLoader.h"
#include "data/contests/Contest.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestPictures.h"
#include "features/contests/ContestService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "services/platform/SaveToGalleryService.h"

using Korrin::Services::ContestService;
using Vessa::Services::SaveToGallery::ISaveToGalleryService;

void SelectedPorfolioContainer::OnCreate()
{
    Container->SetActive(false);
    CloseBtn->Clicked.Add(this, [this] { Close(); });
    DownloadBtn->Clicked.Add(this, [this] { Download(); });
}

// The first matching kind wins. An empty result makes Init hide the badge.
std::string SelectedPorfolioContainer::ContestTypeSprite(const DB::Contest& contest)
{
    if (contest.IsFashionContest())
        return "category_dresses";
    if (contest.IsBoutiqueContest())
        return "icon_boutique_contest";
    if (contest.IsMakeupContest())
        return "icon_makeup_contest";
    if (contest.IsDailyContest())
        return "show";
    if (contest.IsClientContest())
        return "icon_staff";
    return {};
}

void SelectedPorfolioContainer::Init(const std::string& title, const std::string& rank, const std::string& score,
                                     const std::string& texturePath, const Ptr<DB::Contest>& contest)
{
    // The container is made active and TexturePath is set before Load is called, because the
    // loader's callback checks both and drops the picture if either does not fit.
    Container->SetActive(true);
    TitleLabel->SetText(title);
    const std::string sprite = contest ? ContestTypeSprite(*contest) : std::string();
    ImageContestType->GetObject()->SetActive(!sprite.empty());
    if (!sprite.empty())
        ImageContestType->SetSpriteName(sprite);
    RankLabel->SetText(rank);
    ScoreLabel->SetText(score);
    LoadingIcon->SetActive(true);
    DownloadBtn->GetObject()->SetActive(false);
    TexturePath = texturePath;
    _hasPicture = false;
    const auto loader = WWWTextureLoader::Instance();
    // Without a loader or a path no answer would ever come, so the empty picture is shown at once
    // and the loading icon does not stay up.
    if (!loader || texturePath.empty()) {
        ShowPicture({});
        return;
    }
    // The callback holds its own copy of the path to compare with the member. The active check is
    // needed as well: closing leaves TexturePath unchanged, so the path alone would let an answer
    // through after the view was closed.
    loader->Load(texturePath, Weak(this, [this, texturePath](const Handle<::Texture2D>& texture) {
                     // An answer for a picture that was opened before this one is not shown.
                     if (texturePath != TexturePath || !Container->IsActiveSelf())
                         return;
                     ShowPicture(texture);
                 }));
}

void SelectedPorfolioContainer::ShowPicture(const Handle<::Texture2D>& texture)
{
    // A picture that cannot be had says so, as its cell in the grid does, rather than leave an empty frame.
    _hasPicture = static_cast<bool>(texture);
    Texture->SetMainTexture(ContestPictures::OrUnavailable(texture));
    LoadingIcon->SetActive(false);
    DownloadBtn->GetObject()->SetActive(_hasPicture);
}

// TexturePath is kept on purpose: Destroy still needs it to unload the texture.
void SelectedPorfolioContainer::CloseStep()
{
    _hasPicture = false;
    Texture->SetMainTexture({});
    Container->SetActive(false);
}

void SelectedPorfolioContainer::Close()
{
    // The view is already hidden and emptied when OnCloseClicked runs.
    CloseStep();
    if (OnCloseClicked)
        OnCloseClicked(Handle<SelectedPorfolioContainer>(this));
}

void SelectedPorfolioContainer::Download()
{
    if (!_hasPicture)
        return;
    // The image is fetched again by its path, since the gallery takes encoded bytes and not the
    // texture on show. A failed fetch ends here without a call to OnDownloadClicked.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(
        ContestService::LoadImageAsyncEnumerator(0, TexturePath, Weak(this, [this](int, bool ok, Bytes bytes) {
                                                     if (ok)
                                                         SaveToGallery(std::move(bytes));
                                                 })));
}

void SelectedPorfolioContainer::SaveToGallery(Bytes bytes)
{
    const auto gallery = ServiceContainer::TryResolve<ISaveToGalleryService>();
    if (!gallery)
        return;
    // "Saved" is told only once the gallery has the picture.
    gallery->SaveImageToPhotoAlbum(bytes, "Porfolio_", "jpg", Weak(this, [this](bool saved) {
                                       if (saved && OnDownloadClicked)
                                           OnDownloadClicked(Handle<SelectedPorfolioContainer>(this));
                                   }));
}

void SelectedPorfolioContainer::Destroy()
{
    // The path is empty when Init never ran or was given none, and then there is nothing to
    // unload.
    if (const auto loader = WWWTextureLoader::Instance(); loader && !TexturePath.empty())
        loader->Unload(TexturePath);
}

DESCRIBE(SelectedPorfolioContainer)
{
    Base<Component>();
    FIELDS(Container, LoadingIcon, CloseBtn, DownloadBtn, TitleLabel, RankLabel, ScoreLabel, ImageContestType, Texture);
}
