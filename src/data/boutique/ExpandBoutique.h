/*
 * Declares the row for one expansion level, with its costs and size, and turns the size into a
 * vector.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "engine/math/Vector3.h"

namespace Korrin::Models::DB {

/// One level of a boutique's expansion.
class ExpandBoutique : public Vessa::Data::ActiveRecord<ExpandBoutique> {
public:
    static const SQLite::TableMapping& Schema();

    int ExpandBoutiqueId = 0;
    int BoutiqueId = 0;
    int BoutiqueLevel = 0;
    std::string BoutiquePrefab;
    int UnlockLevel = 0;
    int CoinCost = 0;
    int GemCost = 0;
    int SizeX = 0;
    int SizeY = 0;
    int TilesAtThisLevel = 0;
    int WallsAtThisLevel = 0;

    // SizeY becomes the depth, z, and the height stays 0: 8 by 6 gives (8, 0, 6).
    Vector3 Size() const { return {static_cast<float>(SizeX), 0, static_cast<float>(SizeY)}; }
};

}
