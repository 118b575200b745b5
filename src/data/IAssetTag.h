#pragma once

#include <array>

/// 0 marks an unused place. The last feature tag is the one that lists show on the element.
using ColorTagIds = std::array<int, 3>;
using FeatureTagIds = std::array<int, 6>;

/// An element of the catalogue as filters, tasks and contest requirements see it.
class IAssetTag {
public:
    virtual ~IAssetTag() = default;

    virtual int GetMetaCategoryId() const = 0;
    virtual ColorTagIds GetColorTagIds() const = 0;
    virtual FeatureTagIds GetFeatureTagIds() const = 0;
    /// The manufacturer, for what decorates.
    virtual int GetBrandId() const = 0;
    virtual int GetCollectionId() const = 0;
    virtual int GetDealId() const = 0;
    /// The element's own id.
    virtual int GetSpecificId() const = 0;
    /// Its category or furniture type.
    virtual int GetTypeId() const = 0;
    virtual int GetParentTypeId() const { return 0; }
    virtual bool GetIsAwardItem() const { return false; }
    /// Whether it was entered in a contest too recently to be used again.
    virtual bool IsUsedItem() const { return false; }
    virtual int GetLastSubmitedContestId() const { return 0; }
};
