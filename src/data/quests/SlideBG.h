/*
 * Declares a dialog background and builds its image paths from the row's id. ImagePathName gives
 * the common stem, and the other path methods add the folder and the ending of one texture format.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// The picture behind a dialog.
class SlideBG : public Vessa::Data::ActiveRecord<SlideBG> {
public:
    static const SQLite::TableMapping& Schema();

    int SlideBGId = 0;
    int Level = 0;
    std::string DisplayName;
    /// How strongly it is shaded, from 1 to 4.
    int Gradient = 0;

    float GradientValue() const;
    std::string ImagePathName() const { return fmt::format("SlideBG/{}", SlideBGId); }
    std::string SlideBGPathGgl() const { return fmt::format("Images/2x/{}.etc1.pvr", ImagePathName()); }
    std::string SlideBGPathIos() const { return fmt::format("Images/2x/{}.pvr", ImagePathName()); }
    std::string SlideBGPathDefault() const { return fmt::format("Images/2x/{}.png", ImagePathName()); }
    // The path to use by default is the ETC1 one: id 7 gives "Images/2x/SlideBG/7.etc1.pvr".
    std::string SlideBGPath() const { return SlideBGPathGgl(); }
};

}
