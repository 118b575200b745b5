/*
 * Reads one ranking line through two tables that pair a JSON key with the member it fills, texts
 * first and numbers second, so a further field is read by adding a pair to the table of its kind.
 */
#include "social/loopevent/RankingInfo.h"

#include "runtime/Error.h"
#include "runtime/text/Parse.h"

namespace Vessa::Orbly::LoopEvent {

RankingInfo::RankingInfo(const Json& ranking)
{
    for (const auto& [key, field] : {std::pair{"user_id", &_userId},
                                     {"user_name", &_userName},
                                     {"user_profile_pic", &_userProfilePicPath},
                                     {"pic", &_picPath}})
        if (const Json* value = ranking.Find(key))
            *field = value->AsText();
    for (const auto& [key, field] :
         {std::pair{"rank", &_rank}, {"rank_score", &_rankScore}, {"win", &_win}, {"lost", &_lost}})
        if (const Json* value = ranking.Find(key)) {
            // Tested before parsing, so the text "5" is read as 5 while a JSON number 5 throws.
            if (!value->IsText())
                throw FormatError("The ranking's \"{}\" is no text: {}", key, value->Serialize());
            *field = ParseInt(value->ToString());
        }
}

}
