#pragma once

#include "runtime/formats/Json.h"
#include "social/orbly/CrossPromoRecords.h"

#include <optional>

namespace Vessa::Orbly {

/// One line of a cross-promotion dialogue.
struct CrossPromoSlide {
    OptionalText Title;
    OptionalText Content;
    /// The name of the game character who speaks it.
    OptionalText Avatar;
    /// Its first element's first pair is the face's and the body's animation id.
    Json AnimationSet;

    /// 0 when the set names none.
    int FaceAnimId() const { return AnimationId(0); }
    int BodyAnimId() const { return AnimationId(1); }

private:
    int AnimationId(int index) const;
};

/// What the player is shown of one cross-promotion quest: its definition, the player's state on it, whether its
/// greeting was read, its dialogues, texts and reward.
class ClientQuestData : public Object {
public:
    using Quest = ::Orbly::Models::DB::InitialQuest;
    using State = ::Orbly::Models::DB::NewQuestStateRecord;

    void SetQuestId(int questId);
    int QuestId() const { return _quest ? _quest->QuestId : 0; }
    /// Also takes the state's quest; a state of no known quest is dropped.
    void SetQuestStateId(int questStateId);
    int QuestStateId() const { return _questState ? _questState->QuestStateRecordId : 0; }
    const Ptr<State>& QuestStateRecord() const { return _questState; }
    const Ptr<Quest>& QuestRecord() const { return _quest; }
    /// "not_accepted" without a state.
    std::string QuestState() const;
    bool IsNotAccepted() const { return !_questState || _questState->State == "not_accepted"; }
    int TargetClientQuestId() const { return _quest ? _quest->TargetClientQuestId : 0; }
    /// The short names of the app that offers the quest and of the one it leads to; empty when unknown.
    std::string BelongApps() const;
    std::string TargetApps() const;
    std::string TargetAppsFullName() const;
    /// The target app's store page, or the maker's page when the app is unknown.
    std::string TargetAppsURL() const;
    int QuestSeq() const { return _quest ? _quest->QuestSeq : 0; }

    // The quest's JSON columns, decoded at each read: a JSON object, or null when the text holds none or there is no
    // quest.
    Json OpenJson() const { return Decoded(&Quest::OpeningSlideJson); }
    Json ClosingJson() const { return Decoded(&Quest::ClosingSlideJson); }
    Json GreetingJson() const { return Decoded(&Quest::GreetingSlideJson); }
    Json FarewellJson() const { return Decoded(&Quest::FarewellSlideJson); }
    Json ButtonJson() const { return Decoded(&Quest::ButtonJson); }
    Json Reward() const { return Decoded(&Quest::RewardJson); }
    Json SuccessReqJson() const { return Decoded(&Quest::SuccessReqJson); }
    Json TriggerJson() const { return Decoded(&Quest::TriggerJson); }

    const std::vector<CrossPromoSlide>& OpeningSlideList() const;
    const std::vector<CrossPromoSlide>& ClosingSlideList() const;
    const std::vector<CrossPromoSlide>& GreetingSlideList() const;
    const std::vector<CrossPromoSlide>& FarewellSlideList() const;

    OptionalText QuestTitle() const { return ButtonText("quest_info", "title", "title"); }
    OptionalText QuestDesc() const { return ButtonText("quest_info", "desc", "desc"); }
    OptionalText QuestAvatarIcon() const { return ButtonText("quest_info", "avatar_icon", "avatar"); }
    OptionalText TaskTitle() const { return ButtonText("task_info", "title", "title"); }
    OptionalText TaskDesc() const { return ButtonText("task_info", "desc", "desc"); }
    OptionalText TaskAvatarIcon() const { return ButtonText("task_info", "avatar_icon", "avatar"); }

    /// 0 when the reward names none, or names it other than as a whole number.
    int RewardCoins() const { return RewardOf("coins"); }
    int RewardGems() const { return RewardOf("gems"); }

    bool HasRead() const { return _hasRead; }
    void SetHasRead(bool read);

    std::string ToString() const override;

    static std::string GetHasReadString(int questId);
    static void SetQuestHasRead(int questId, bool read);
    /// For the quest ids 0 to 299.
    static void ResetQuestHasRead();

private:
    Json Decoded(std::string Quest::* column) const;
    const std::vector<CrossPromoSlide>& SlidesOf(std::optional<std::vector<CrossPromoSlide>>& cache,
                                                 const Json& json) const;
    OptionalText ButtonText(std::string_view info, std::string_view key, std::string_view openingKey) const;
    int RewardOf(std::string_view key) const;

    Ptr<Quest> _quest;
    Ptr<State> _questState;
    bool _hasRead = false;
    mutable std::optional<std::vector<CrossPromoSlide>> _opening, _closing, _greeting, _farewell;
};

}
