// The club's chat panel and the viewers of shared looks.

#include "menu/statusbar/StatusBarView.h"
#include "bundles/UITextureLoader.h"
#include "bundles/loaders/WWWTextureLoader.h"
#include "controller/GameController.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "features/clubs/ChatInfo.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubInfo.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/FilterService.h"
#include "features/clubs/chat/ChatWrapContent.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "foundation/preferences/Preferences.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Layout.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/SpringPanel.h"
#include "runtime/formats/Json.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/viewkit/UICollectionView.h"

#include "runtime/Log.h"
#include <algorithm>

namespace {

// Matched by texture name, so RemoveTexture leaves a picture with this name both alive and on its
// widget.
constexpr auto Placeholder = "whiteSquare";
// Shared by ScrollChatToTop and ScrollChat, so both glide at the same pace.
constexpr float ChatSpringStrength = 8;

// Gives the ids of the join requests that the player has already dismissed or followed. The result
// is empty both when nothing was ever stored and when the stored list is empty; OnRequestUpdate
// tells the two apart by testing the key itself.
std::vector<std::string> SeenRequests()
{
    std::vector<std::string> seen;
    const auto preferences = Vessa::IO::Preferences::Instance();
    if (!preferences->HasKey(ClubService::NEW_REQUEST_PREF_KEY))
        return seen;
    // Held, as the loop would outlive a temporary list.
    const Json stored = preferences->GetArrayList(ClubService::NEW_REQUEST_PREF_KEY, Json::List());
    for (const Json& id : stored.Items())
        seen.push_back(id.ToString());
    return seen;
}

}

void StatusBarView::BindChat(BindingSet<Bar>& set)
{
    set.Items(ChatList, &Bar::ChatList);
    set.Watch(this, &StatusBarView::OnChatListChanged, &Bar::ChatList);
    set.Watch(this, &StatusBarView::ScrollChatToTop, &Bar::IsResetChatList);
    set.Call(this, &StatusBarView::OnClubContainerChanged, &Bar::ClubContainer);
    // Only a signal: the handler reads the club service's record, not the value of this property.
    set.Call(this, &StatusBarView::OnClubInfoChanged, &Bar::ClubInfo);
    // The header follows the club's own record too, which an edit of the club replaces.
    set.From(ViewModel()->ClubService()).Watch(this, &StatusBarView::OnClubInfoChanged, &ClubService::MyClubInfo);
    set.Call(this, &StatusBarView::OnShowOutfitChanged, &Bar::IsShowOutfit);
    set.Call(this, &StatusBarView::OnShowBoutiqueChanged, &Bar::IsShowBoutique);
    set.Watch(this, &StatusBarView::TestUpdateBg, &Bar::ResultImageRawData);
    set.Call(this, &StatusBarView::ShowOutfitBackground, &Bar::ContestBgTexture);
    set.Text(OutfitName, &Bar::ShowOutfitName);
    set.Text(OutfitLevel, &Bar::ShowOutfitLevel);
    set.Click(InfoButton, &Bar::InfoClickedCommand).CommandParameter(false);
    set.Click(ClubContainerButton, &Bar::ClubContainerButtonCommand);
    // The chat and both viewers close through one command, run with false.
    for (const auto& close : {ChatCloseButton, CloseOutfit, CloseBoutique})
        set.Click(close, &Bar::ChatCloseCommand).CommandParameter(false);
    set.Click(BtnProfile, &Bar::ProfileCommand);
    UserMessageEditButton->Clicked.Add(this, [this] { OnMessageEditButtonClicked(); });
    UserMessageSendButton->Clicked.Add(this, [this] { OnMessageSendButtonClicked(); });
    NewRequestGoBtn->Clicked.Add(this, [this] { OnNewRequestGoBtnClicked(); });
    NewRequestCloseBtn->Clicked.Add(this, [this] { OnNewRequestCloseBtnClicked(); });
    // Drops whatever handlers the field already carries, so that OnSubmitInput is the only one
    // left.
    Input->Submitted.Clear();
    Input->Submitted.Add(this, [this] { OnSubmitInput(); });
    Input->CharacterLimit = ChatService::MSG_LIMIT;
    OutfitContainer->SetActive(false);
    BoutiqueContainer->SetActive(false);
    ChatCloseButton->GetObject()->SetActive(false);
    // The subscription is kept in a member to last as long as the view. The handler is then run
    // once by hand, so the strip has its text and state from the start and not from the next
    // change of the list.
    _requests = ViewModel()->ClubService()->MyClubRequestList.Watch(Weak(this, &StatusBarView::OnRequestUpdate));
    OnRequestUpdate();
    ChatListPanel->SetEnabled(false);
}

void StatusBarView::OnChatListChanged()
{
    // Runs a tenth of a second after the change, hence the weak hold on the view, which may be
    // gone by then. The rows get their sibling order before Reposition, so the layout pass already
    // works on the new order.
    Tweens::Sequence().AppendInterval(0.1f).AppendCallback(Weak(this, [this] {
        ShowNewestFirst();
        ChatTable->Reposition();
        // New rows are culled too, not only those that a scroll moves.
        if (const auto culling = ChatList->GetObject()->GetComponent<ChatWrapContent>())
            culling->WrapContent();
    }));
}

void StatusBarView::ShowNewestFirst()
{
    // The count comes from the model's list, and a row that has no cell is passed over. With three
    // rows, row 0 (the oldest) gets sibling index 2, row 1 keeps 1 and row 2 (the newest) gets 0.
    const int count = ViewModel()->ChatList->Count();
    for (int i = 0; i < count; ++i)
        if (const auto cell = ChatList->CellForItem({i}))
            cell->GetTransform()->SetSiblingIndex(count - 1 - i);
}

void StatusBarView::ScrollChatToTop()
{
    ShowNewestFirst();
    // Momentum left from a drag would pull against the spring, so it is stopped first. Zero is the
    // local position of the panel at its top.
    ChatListPanel->StopMovement();
    const auto spring = Ui::SpringPanel::Begin(ChatListPanel->GetObject(), Vector3::Zero, ChatSpringStrength);
    spring->Finished.Add(this, [this] { ChatTable->Reposition(); });
}

// Moves the chat by y from where it is now: with the panel at a local y of 100, a y of 50 springs
// it to 150. While the content's position is below 20 nothing moves, and callBack is then not
// called either, so a caller cannot count on it.
void StatusBarView::ScrollChat(float y, std::function<void()> callBack)
{
    const Vector2 position = ChatListPanel->ContentPosition();
    if (position.Y < 20)
        return;
    ChatListPanel->StopMovement();
    const Vector3 target = ChatListPanel->GetTransform()->LocalPosition() + Vector3{0, y, 0};
    const auto spring = Ui::SpringPanel::Begin(ChatListPanel->GetObject(), target, ChatSpringStrength);
    if (callBack)
        spring->Finished.Add(this, std::move(callBack));
}

void StatusBarView::OnClubContainerChanged()
{
    // No container counts as no club: the join box shows, the profile button grows to one and a
    // half times its size, and the news line is emptied.
    const auto container = ViewModel()->ClubContainer.Get();
    const bool hasClub = container && container->HasClub;
    ClubContainerContainer->SetActive(!hasClub);
    BtnProfile->GetTransform()->SetLocalScale(hasClub ? Vector3::One : Vector3{1.5f, 1.5f, 1.5f});
    NewsLabel->SetText(container ? container->Text : std::string());
}

void StatusBarView::OnClubInfoChanged()
{
    // Both labels are emptied when there is no club, so nothing of a club that the player has left
    // stays in the header.
    const auto club = ViewModel()->ClubService()->MyClubInfo.Get();
    ClubName->SetText(club ? club->ClubDisplayName : std::string());
    // A description longer than the label ends in "..." in place of its last four shown characters.
    ClubDescription->SetTextCut(club ? club->ClubDescription : std::string(), 4);
}

// Decides whether the strip of join requests shows. It needs a leader who has joined a club and at
// least one request whose id is not among the stored ones. With requests a and b and only a
// stored, b is fresh and the strip shows, but its text counts both: "You have 2 Requests".
void StatusBarView::OnRequestUpdate()
{
    const auto club = ViewModel()->ClubService();
    const auto requests = club->MyClubRequestList.Get();
    const int count = static_cast<int>(requests.size());
    const std::string text = fmt::format("You have {} Request{}", count, count >= 2 ? "s" : "");
    const auto& own = DynamoDBService::MyUserProfile();
    bool fresh = false;
    if (Vessa::IO::Preferences::Instance()->HasKey(ClubService::NEW_REQUEST_PREF_KEY)) {
        const auto seen = SeenRequests();
        // Empty entries are never fresh; the test for them comes first because the id is read from
        // the entry.
        fresh = std::ranges::any_of(requests, [&](const Ptr<UserProfile>& request) {
            return request && std::ranges::find(seen, request->user_id) == seen.end();
        });
    } else {
        // Nothing has been stored yet, so one request is enough to be fresh.
        fresh = count > 0;
    }
    const bool shown = own && own->IsLeader() && club->ClubStatus == ClubService::Status::JOINNED && fresh;
    // An open chat already shows the strip, so only a closed one raises the count. The badges that
    // Bind attaches to it test it for zero and do not show the number.
    if (shown && !ViewModel()->IsOpenChat)
        ViewModel()->SocialNotifyCount = ViewModel()->SocialNotifyCount + 1;
    SetNewRequestObject(shown);
    SetNewRequestText(text);
}

void StatusBarView::SetNewRequestObject(bool enable)
{
    NewRequestContainer->SetActive(enable);
    // The table closes up or makes room only when told to, so each toggle lays it out again.
    NewRequestTable->Reposition();
}

void StatusBarView::SetNewRequestText(const std::string& text)
{
    NewRequestText->SetText(text);
}

namespace {

// Writes the whole current list over the stored one. Ids of requests that are no longer pending
// drop out, so the preference does not grow with time.
void StoreSeenRequests(const ClubService& club)
{
    Json ids = Json::List();
    for (const auto& request : club.MyClubRequestList.Get())
        if (request)
            ids.Add(request->user_id);
    Vessa::IO::Preferences::Instance()->SetArrayList(ClubService::NEW_REQUEST_PREF_KEY, ids);
}

}

void StatusBarView::OnNewRequestCloseBtnClicked()
{
    // Once stored, these ids no longer make the strip show; it comes back when a request with
    // another id arrives.
    StoreSeenRequests(*ViewModel()->ClubService());
    SetNewRequestObject(false);
}

void StatusBarView::OnNewRequestGoBtnClicked()
{
    SetNewRequestObject(false);
    // Following the strip counts as having seen it, just as closing it does. The command gets true
    // here, whereas the info button passes false.
    StoreSeenRequests(*ViewModel()->ClubService());
    ViewModel()->InfoClickedCommand.Execute(true);
}

void StatusBarView::OnMessageEditButtonClicked()
{
    Input->CharacterLimit = ChatService::MSG_LIMIT;
    Input->SetFocused(true);
}

void StatusBarView::OnMessageSendButtonClicked()
{
    // The text has to be read before the field is emptied. It is emptied whatever the command did
    // with the message.
    ViewModel()->SendMessageCommand.Execute(Input->Text());
    Input->SetText("");
}

void StatusBarView::StartEdit()
{
    // An empty text would give -1, which max lifts to 0.
    Input->SetCaretPosition(std::max(static_cast<int>(Input->Text().size()) - 1, 0));
    Input->SetFocused(true);
    // Each character that is entered passes through the filter, which gets the text so far and the
    // place of the character and returns what goes in.
    Input->Validate = [](const std::string& text, int index, char32_t c) {
        return FilterService::RemoveEmoji(text, index, c);
    };
    Input->CharacterLimit = ChatService::MSG_LIMIT;
}

void StatusBarView::OnSubmitInput()
{
    // Return does not send: the send button does.
    Log::Info("OnSubmitInput");
}

void StatusBarView::OnInputSelect(bool state)
{
    Log::Info("OnInputSelect: {}", state ? "True" : "False");
}

// The viewers

void StatusBarView::OnShowOutfitChanged()
{
    const auto bar = ViewModel();
    const bool open = bar->IsShowOutfit;
    ChatTopLayerPanel->SetActive(!open);
    OutfitContainer->SetActive(open);
    // Both viewers live in this panel, so it stays on while either is open; closing one must not
    // hide the other.
    OutfitPanel->SetActive(open || bar->IsShowBoutique);
    // One default is enough to hide the row: it takes both a real name and a real level to show
    // it.
    const bool named =
        bar->ShowOutfitName.Get() != ChatInfo::DefalutName && bar->ShowOutfitLevel.Get() != ChatInfo::DefalutUserLevel;
    OutfitInfomationContainer->SetActive(named);
    const auto game = GameController::Instance();
    const auto rig = game ? game->OrthographicCameraSetup : Handle<OrthographicCameraSetup>();
    // Stays empty unless the viewer is open, the camera rig exists and there is a character. The
    // empty handle is assigned too, so closing the viewer takes the figure off the widget.
    Handle<Texture> figure;
    if (open && rig && bar->Character)
        figure = rig->Picture();
    OutfitFigure->SetMainTexture(figure);
}

void StatusBarView::OnShowBoutiqueChanged()
{
    const auto bar = ViewModel();
    const bool open = bar->IsShowBoutique;
    ChatTopLayerPanel->SetActive(!open);
    BoutiqueContainer->SetActive(open);
    OutfitPanel->SetActive(open || bar->IsShowOutfit);
    const auto info = bar->ShareBoutiqueInfo;
    const bool named = info && info->Name != ChatInfo::DefalutName && info->UserLevel != ChatInfo::DefalutUserLevel;
    BoutiqueInfomationContainer->SetActive(named);
    // Without a name the row is hidden, so the labels may keep their old text.
    if (named) {
        BoutiqueName->SetText(info->Name);
        BoutiqueLevel->SetText(info->UserLevel);
    }
    if (!open) {
        BoutiqueTexture->SetMainTexture({});
        return;
    }
    const auto loader = WWWTextureLoader::Instance();
    if (!loader || !info || !info->BoutiqueImage || info->BoutiqueImage->empty())
        return;
    // The picture may arrive after the viewer has closed, so the flag is read again then;
    // otherwise a late picture would land on a widget that closing had just emptied.
    loader->Load(*info->BoutiqueImage, Weak(this, [this](const Handle<Texture2D>& picture) {
        if (ViewModel()->IsShowBoutique)
            BoutiqueTexture->SetMainTexture(picture);
    }));
}

void StatusBarView::ShowOutfitBackground(const std::string& background)
{
    // A look that is one shared picture has no file: its bytes come through TestUpdateBg. The name
    // is blanked for the loader only, and the last line still tests the original value, so the
    // object shows for it and hides only for an empty background.
    const std::string file = background == StatusBarViewModel::ImageShareBackground ? std::string() : background;
    // A file is about to replace the picture. The remembered handle is forgotten in any case, but
    // the widget's picture is destroyed only if it is the one decoded here, since pictures from
    // the loader are not this view's to destroy.
    if (!file.empty() && std::exchange(_decodedBackground, {}) == TextureContestBg->MainTexture())
        RemoveTexture(TextureContestBg);
    const auto loader = Vessa::Loader::UITextureLoader::Get(TextureContestBg->GetObject());
    // Set once per loader. The callback holds the widget and not the view, and tests it before
    // use.
    if (!loader->TextureLoaded)
        loader->TextureLoaded = [picture = TextureContestBg](const Handle<Texture2D>& texture) {
            if (picture)
                picture->SetMainTexture(texture);
        };
    // Named before the object shows, so that it never reloads the name before.
    if (loader->FileName() != file)
        loader->SetFileName(file);
    TextureContestBg->GetObject()->SetActive(!background.empty());
}

void StatusBarView::TestUpdateBg()
{
    LoadTexture(TextureContestBg, ViewModel()->ResultImageRawData.Get());
    // Read back from the widget, so a failed decode, which leaves the widget empty, is remembered
    // as no picture. ShowOutfitBackground compares against this handle later.
    _decodedBackground = TextureContestBg->MainTexture();
}

void StatusBarView::LoadTexture(const Handle<Ui::Picture>& uiTexture, ByteSpan rawData)
{
    RemoveTexture(uiTexture);
    auto texture = NewThing<Texture2D>(2, 2);
    // Empty data never reaches the decoder. On failure the new texture is on no widget yet, so it
    // is destroyed here, and the widget is emptied even of the placeholder that RemoveTexture
    // spares.
    if (rawData.empty() || !texture->LoadImage(rawData)) {
        ::Destroy(texture);
        uiTexture->SetMainTexture({});
        return;
    }
    uiTexture->SetMainTexture(texture);
}

void StatusBarView::RemoveTexture(const Handle<Ui::Picture>& uiTexture)
{
    const auto texture = uiTexture->MainTexture();
    if (!texture || texture->Name() == Placeholder)
        return;
    ::Destroy(texture);
    // Emptied right after the destruction, so the widget is not left with a dead picture.
    uiTexture->SetMainTexture({});
}
