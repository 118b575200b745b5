#include "data/catalogue/Character.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Character::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"character_id", &Character::CharacterId, PrimaryKey},
        {"character_type", &Character::CharacterType, Indexed},
        {"name", &Character::Name},
        {"display_name", &Character::DisplayName},
        {"gender", &Character::Gender, Indexed},
        {"unlock_level", &Character::UnlockLevel},
        {"examine_bonus", &Character::ExamineBonus},
        {"try_bonus", &Character::TryBonus},
        {"rank", &Character::Rank},
        {"boutique_id", &Character::BoutiqueId, Indexed},
        {"wait_animation_index", &Character::WaitAnimationIndex},
        {"think_animation_index", &Character::ThinkAnimationIndex},
        {"spawn_level", &Character::SpawnLevel},
        {"spawn_weight", &Character::SpawnWeight},
        {"assist_weight", &Character::AssistWeight},
        {"start_deactivated", &Character::StartDeactivated},
        {"cash_chance", &Character::CashChance},
        {"gem_chance", &Character::GemChance},
        {"ticket_chance", &Character::TicketChance},
        {"xp_chance", &Character::XPChance},
        {"reward_factor", &Character::RewardFactor},
        {"preferred_occasion_chance", &Character::PreferredOccasionChance},
        {"occasion_1", &Character::Occasion1},
        {"weight_1", &Character::Weight1},
        {"occasion_2", &Character::Occasion2},
        {"weight_2", &Character::Weight2},
        {"occasion_3", &Character::Occasion3},
        {"weight_3", &Character::Weight3},
        {"occasion_4", &Character::Occasion4},
        {"weight_4", &Character::Weight4},
        {"occasion_5", &Character::Occasion5},
        {"weight_5", &Character::Weight5},
        {"unlock_quest_id", &Character::UnlockQuestId},
    };
    static const SQLite::TableMapping Table("character", Columns);
    return Table;
}

}
