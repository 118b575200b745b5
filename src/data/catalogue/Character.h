#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

#include <array>

namespace Korrin::Models::DB {

/// The values of Character::CharacterType.
struct CharacterType {
    static constexpr const char* Staff = "staff";
    static constexpr const char* Customer = "customer";
    static constexpr const char* VIP = "vip";
    static constexpr const char* UniqueCustomer = "unique customer";
    static constexpr std::array AllTypes{Staff, Customer, VIP, UniqueCustomer};
};

/// A person or pet: the player's avatar, staff and customers.
class Character : public Vessa::Data::ActiveRecord<Character> {
public:
    static const SQLite::TableMapping& Schema();

    int CharacterId = 0;
    std::string CharacterType;
    std::string Name;
    std::string DisplayName;
    std::string Gender;
    int UnlockLevel = 0;
    int ExamineBonus = 0;
    int TryBonus = 0;
    int Rank = 0;
    /// 0 for every boutique.
    int BoutiqueId = 0;
    int WaitAnimationIndex = 0;
    int ThinkAnimationIndex = 0;
    int SpawnLevel = 0;
    int SpawnWeight = 0;
    int AssistWeight = 0;
    bool StartDeactivated = false;
    /// The weights of the four kinds of reward for assisting it.
    float CashChance = 0;
    float GemChance = 0;
    float TicketChance = 0;
    float XPChance = 0;
    float RewardFactor = 0;
    float PreferredOccasionChance = 0;
    /// Occasions that it may prefer; one counts when its weight is above 0.
    int Occasion1 = 0;
    int Weight1 = 0;
    int Occasion2 = 0;
    int Weight2 = 0;
    int Occasion3 = 0;
    int Weight3 = 0;
    int Occasion4 = 0;
    int Weight4 = 0;
    int Occasion5 = 0;
    int Weight5 = 0;
    int UnlockQuestId = 0;

    static constexpr int YouCharacterId = 1;

    bool IsMale() const { return Gender == "M"; }
    bool IsPet() const { return Gender == "PET"; }
    std::string Thumbnail() const { return fmt::format("Character/icon/{}.png", CharacterId); }
    std::string CharacterThumbnail() const { return "Images/2x/" + Thumbnail(); }
};

}
