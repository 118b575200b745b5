#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "data/economy/RewardType.h"

namespace Korrin::Models::DB {

/// One reward of a chic choice. The texts of a reward that the game data lacks are empty.
class ChicChoiceContent : public Vessa::Data::ActiveRecord<ChicChoiceContent> {
public:
    static const SQLite::TableMapping& Schema();

    int ChicChoiceContentId = 0;
    int ChicChoiceId = 0;
    /// The name of a RewardType, in any case.
    std::string ContentType;
    int ContentId = 0;
    int Amount = 0;

    /// None for an unknown name.
    SeasonPass::RewardType RewardType() const { return SeasonPass::RewardTypeOf(ContentType); }
    /// Whether it is an element of the catalogue rather than a currency or booster.
    bool IsItemType() const;

    std::string Thumbnail() const { return Describe().Thumbnail; }
    std::string CategoryName() const { return Describe().CategoryName; }
    std::string DisplayName() const { return Describe().DisplayName; }
    /// The strength of a booster.
    std::string ExtraText() const;
    /// The packages and bundles that it needs.
    std::vector<std::string> AssetNameList() const { return Describe().AssetNames; }
    /// Where one of them is fetched from; empty for the usual place. Walk the list in order with one `propsFolder`,
    /// empty at first: on a development server a prop's asset whose name tells no folder shares the folder of the
    /// one before it.
    std::string DownloadBaseOf(const std::string& assetName, std::string& propsFolder) const
    {
        return DownloadBaseOf(RewardType(), assetName, propsFolder);
    }
    /// The base address of a furniture's, a wallpaper's or a prop's asset bundle; empty for the other kinds, whose
    /// files come from the usual place.
    static std::string DownloadBaseOf(SeasonPass::RewardType type, const std::string& assetName)
    {
        std::string propsFolder;
        return DownloadBaseOf(type, assetName, propsFolder);
    }
    static std::string DownloadBaseOf(SeasonPass::RewardType type, const std::string& assetName,
                                      std::string& propsFolder);

    struct Description {
        std::string Thumbnail;
        std::string CategoryName;
        std::string DisplayName;
        std::vector<std::string> AssetNames = {};
    };

private:
    Description Describe() const;
};

}
