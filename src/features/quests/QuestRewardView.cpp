/*
 * Shows the reward of a finished quest by wiring a QuestRewardViewModel to labels, pictures and a
 * collect button. Bind does nearly all the work: it first sets up the bindings that follow the
 * view model's properties, then copies the title and amounts once, and finally schedules the
 * closing dialog. Values copied once don't follow later changes, so the view model must hold them
 * before Bind runs. The only later reaction written here is StepBack, which runs from the watch on
 * UnlockShowing.
 */
#include "controller/GameController.h"
#include "features/quests/QuestRewardViewModel.h"
#include "features/store/QoxaBooster.h"
#include "foundation/converters/Converters.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseViewController.h"

class QuestRewardView : public BaseViewController<QuestRewardViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Label> LabelQuestTitle, LabelQuestRewardGems, LabelQuestRewardCoins, LabelQuestRewardExp,
        LabelQuestRewardTickets, LabelQuestRewardBooster;
    Handle<Ui::Button> BtnCollect;
    Handle<Ui::Widget> RewardPanel, Frame, ImageUnlockBg, ImageCharacter, ImageHidden;
    Handle<Ui::Picture> TextureUnlock, TextureCharacter;
    Handle<Ui::Sprite> IconBg, BoosterIcon;

private:
    using Reward = QuestRewardViewModel;

    void Bind(BindingSet<Reward>& set) override
    {
        set.Click(BtnCollect, &Reward::CollectCommand);
        set.Active(RewardPanel, &Reward::ShowRewardPanel);
        set.Watch(this, &QuestRewardView::StepBack, &Reward::UnlockShowing);
        set.Picture(TextureUnlock, &Reward::UnlockTextureName);
        set.Active(ImageUnlockBg, &Reward::UnlockTextureName, [](const std::string& name) { return !name.empty(); });
        set.Picture(TextureCharacter, &Reward::CharacterTextureName);
        set.Active(TextureCharacter, &Reward::CharacterTextureName,
                   [](const std::string& name) { return !name.empty(); });
        // Takes the opposite test to the character picture above, so one of the two shows: the
        // picture when there is a name, this widget when the name is empty.
        set.Active(ImageCharacter, &Reward::CharacterTextureName, [](const std::string& name) { return name.empty(); });
        set.Active(ImageHidden, &Reward::ShowHiddenImage);
        set.Active(IconBg, &Reward::IconBgEnabled);

        const auto reward = ViewModel();
        LabelQuestTitle->SetText(reward->QuestTitle);
        // The booster entry is a kind rather than an amount; it's in the table so that its row
        // hides at 0 like the others. With a kind of 3 the loop writes "3" and keeps the row, and
        // the text is then replaced by "1".
        const std::pair<Handle<Ui::Label>, int> amounts[] = {{LabelQuestRewardCoins, reward->RewardCoins},
                                                             {LabelQuestRewardExp, reward->RewardXp},
                                                             {LabelQuestRewardGems, reward->RewardGems},
                                                             {LabelQuestRewardTickets, reward->RewardTickets},
                                                             {LabelQuestRewardBooster, reward->RewardBooster}};
        // With 50 coins and 0 gems, the coin row stays with "50" and the gem row goes. The label's
        // direct parent is what gets hidden, so each label must sit immediately under its own row.
        for (const auto& [label, amount] : amounts) {
            label->SetText(std::to_string(amount));
            // Each amount stands in a row of its own, which goes when there is nothing to give.
            label->GetTransform()->Parent()->GetObject()->SetActive(amount > 0);
        }
        // One booster is always given; its icon tells which kind.
        LabelQuestRewardBooster->SetText("1");
        if (reward->RewardBooster > 0)
            BoosterIcon->SetSpriteName(QoxaBooster(reward->RewardBooster).IconName());
        if (reward->IconBgEnabled.Get()) {
            // An occasion is drawn as a small dark glyph over the occasion's own colour.
            if (const auto game = GameController::Instance())
                IconBg->SetColor(game->GetOccasionBgColor(reward->UnlockTextureName));
            // Tint and size apply even without a game controller; only the background colour is
            // then left as it was.
            TextureUnlock->SetColor(OccasionGlyphColor);
            TextureUnlock->SetDimensions(OccasionGlyphSize, OccasionGlyphSize);
        }
        CallLater(0, Weak(this, [this] { ViewModel()->ShowClosingDialog(); }));
    }

    /// The unlock popup is smaller than the panel, whose edge would show round it as a dimmed frame: the panel steps
    /// back behind it, still open, until the reward closes.
    void StepBack(bool unlockShowing)
    {
        // False changes nothing, so the frame keeps whatever scale it has and never grows back
        // here.
        if (unlockShowing)
            Tweens::Scale(Frame->GetTransform(), BehindUnlockScale, 0.2f);
    }

    static constexpr float BehindUnlockScale = 0.75f;
    static constexpr int OccasionGlyphSize = 42;
    static constexpr Color OccasionGlyphColor{0.26f, 0.22f, 0.21f, 1};
};

DESCRIBE(QuestRewardView)
{
    Base<BaseViewController<QuestRewardViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/QuestRewardView"));
    // Repeats the handles declared in the class, so a handle added or renamed there needs the same
    // change here.
    FIELDS(LabelQuestTitle, LabelQuestRewardGems, LabelQuestRewardCoins, LabelQuestRewardExp, LabelQuestRewardTickets,
           LabelQuestRewardBooster, BtnCollect, RewardPanel, Frame, ImageUnlockBg, ImageCharacter, ImageHidden,
           TextureUnlock, TextureCharacter, IconBg, BoosterIcon);
}
