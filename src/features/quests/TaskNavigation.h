#pragma once

#include "features/quests/TaskRules.h"

namespace TaskRules {

/// A task whose "Go" was pressed: its type, its variables and what binds it.
struct GoTask {
    Korrin::Models::DB::TaskCode Type{};
    Variables Vars;
    /// How many the task asks for; a wallpaper or floor tile task asks an expansion when the level allows fewer.
    int RequireCount = 0;
    /// The boutique that the task must be done in; 0 for any. In another boutique "Go" shows that boutique among the
    /// player's instead, and one that names no boutique sends the player home.
    int Boutique = 0;
};

/// Where the quests' and the season pass's "Go" part.
struct GoRules {
    /// The task id that the decorate screen is opened with, so that its list marks what counts for the task. The
    /// quests give their task's id; the season pass's tasks are no quest tasks and give 0.
    int DecorateTaskId = 0;
    /// Whether the random stocking and placing tasks lead anywhere: the season pass draws a product or a piece for
    /// each of them and leads to it; a quest never draws one, and its "Go" on them does nothing.
    bool LeadsToDrawnItem = false;
    /// The product (stocking) or furniture (placing) that was drawn for a random task, 0 when none.
    int DrawnId = 0;
};

/// Sends the game to the place where the task is done, narrowed to what it asks for; stops first at a hidden or
/// locked item, a deal that holds it, a boutique too small for it or another boutique, and says where to go.
void GoToPlaceOf(const GoTask& task, const GoRules& rules);

}
