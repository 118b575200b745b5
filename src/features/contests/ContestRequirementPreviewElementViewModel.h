#pragma once

#include "data/Rows.h"
#include "engine/math/Color.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// The icon that tells what a contest requirement is about: a picture (a file) or a sprite of the UI, a tint for a
/// colour tag, and whether it is a brand's mark.
struct ContestRequirementIcon {
    enum class Kind { Texture, Sprite };

    std::string Name;
    Kind Type = Kind::Texture;
    Ptr<DB::ColorTag> ColorTag;
    bool IsBrand = false;

    /// Where the requirement is shown. The contest screen's list and the requirement panel start from the
    /// requirement's category, which a condition whose row is missing leaves; the panel also knows poses and
    /// expressions; the preview shows a deal by its picture rather than its thumbnail.
    enum class Place { ContestList, RequirementPanel, Preview };

    bool IsNone() const { return Name.empty(); }

    /// The icon of a requirement, by the first of its conditions in the order of its kind, then by the boutique that
    /// it names when that is not the current one, then a fallback for one without a category.
    static ContestRequirementIcon For(const DB::ContestRequirement& requirement, int currentBoutiqueId,
                                      UserDataService& data, Place place);
    /// The order in which the labels of an outfit's and a boutique's conditions choose the icon.
    static const std::vector<std::string>& DressupPriority(Place place = Place::ContestList);
    static const std::vector<std::string>& BoutiquePriority();
    /// "boutique_icon_N", or the thumbnail of a boutique that has no sprite.
    static ContestRequirementIcon OfBoutique(int boutiqueId);
};

/// One requirement of a contest in a preview: its icon and its message.
class ContestRequirementPreviewElementViewModel : public BaseViewModel {
public:
    ContestRequirementPreviewElementViewModel(Ptr<DB::ContestRequirement> requirement, bool showBaseLine,
                                              const ContestRequirementIcon& icon);

    const Ptr<DB::ContestRequirement> Task;
    const std::string TaskDetail;
    const bool ShowBaseLine;
    const bool ShowGoText = false;
    /// Set to draw the icon again.
    Property<bool> UpdateContent{this, "UpdateContent"};
    /// A picture's file, or empty when the icon is a sprite.
    Property<std::string> TaskTextureName{this, "TaskTextureName"};
    /// A sprite's name, or empty when the icon is a picture.
    Property<std::string> TaskImageName{this, "TaskImageName"};
    Property<bool> isBrand{this, "isBrand"};
    Color SpriteColor{1, 1, 1, 1};
    bool HaveColorTag = false;

    void Update() { UpdateContent = true; }
    /// Category pictures and generic sprites are drawn grey; a colour tag draws in its own colour.
    bool IsGreyIcon() const;
};
