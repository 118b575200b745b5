/*
 * Compares objects in memory with their rows in a SQLite save: first equal, then changed without
 * writing, then written and read again from the file. The vector shares the two objects with the
 * test, so later edits to them show through it.
 */
#include "devtools/autoplayer/SaveCheck.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserSlot.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "support/Folders.h"

#include <gmock/gmock.h>

using namespace Korrin::Models;
using testing::ElementsAre;
using testing::HasSubstr;
using Vessa::Data::IDataAccessObject;

namespace {

TEST(SaveCheck, FindsWhatTheGameHoldsButNeverWrote)
{
    const TemporaryFolder folder;
    const std::string path = folder / "user.db";
    SQLite::SQLiteConnection save(path, true);
    save.CreateTable<DB::UserSlot, DB::UserBoutique>();
    const auto slot = New<DB::UserSlot>();
    slot->SlotId = 3;
    slot->ProductId = 12;
    // 61.3 has no exact binary form: as a float it is about 61.2999992, and the stored number must
    // still compare equal to it.
    slot->ReceiveTime = 61.3f;
    save.Insert(*slot);
    // The grids start empty, and an empty text reads back from NULL as well.
    const auto boutique = New<DB::UserBoutique>();
    boutique->UserBoutiqueId = 1;
    save.Insert(*boutique);
    save.Execute("UPDATE user_boutique SET wallpaper_id_grid = NULL");
    const std::vector<Ptr<IDataAccessObject>> rows{slot, boutique};
    EXPECT_THAT(SaveCheck::Differences(save, rows), ElementsAre()) << "as saved, floats and empty texts alike";

    slot->ProductId = 14;
    boutique->RackCapacity = 9;
    const auto unsaved = New<DB::UserSlot>();
    unsaved->SlotId = 4;
    // Exactly one line for each difference, in the order of the rows passed; columns that agree
    // add none.
    EXPECT_THAT(SaveCheck::Differences(save, {slot, boutique, unsaved}),
                ElementsAre(HasSubstr("user_slot 3: product_id is 14 in the game but 12 in the save"),
                            HasSubstr("rack_capacity is 9 in the game but"), "user_slot 4 is not in the save"));

    save.Update(*slot);
    save.Update(*boutique);
    // Closed first, since the next call is given only the path.
    save.Close();
    EXPECT_THAT(SaveCheck::DifferencesFromFile(path, rows), ElementsAre()) << "read again as a relaunch does";
}

}
