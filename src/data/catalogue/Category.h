#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Enum.h"

namespace Korrin::Models::DB {

enum class CategoryUITabGroupEnum { NONE, FASHION, ACCESSORY, SPECIAL, BEAUTY };
DESCRIBE_ENUM(CategoryUITabGroupEnum, NONE, FASHION, ACCESSORY, SPECIAL, BEAUTY)

/// A category of items and products.
class Category : public Vessa::Data::ActiveRecord<Category> {
public:
    static const SQLite::TableMapping& Schema();

    int CategoryId = 0;
    int ParentCategoryId = 0;
    std::string SpriteName;
    std::string DisplayName;
    int Order = 0;
    int UnlockLevel = 0;
    bool OnlyForYou = false;
    bool CanDressup = false;
    int MetaCategoryId = 0;
    int DressupUnlockLevel = 0;
    int UITabGroup = 0;

    // The ids that the game knows. Eyeshadow is worn; EyeShadow is sold.
    static constexpr int None = 0;
    static constexpr int DressesId = 1;
    static constexpr int TopsId = 2;
    static constexpr int SkirtsId = 3;
    static constexpr int ShortsId = 4;
    static constexpr int ShoesId = 5;
    static constexpr int BagsId = 6;
    static constexpr int CoatsId = 7;
    static constexpr int PantsId = 8;
    static constexpr int PursesId = 9;
    static constexpr int MakeUpId = 13;
    static constexpr int LensColorId = 14;
    static constexpr int FaceShape = 15;
    static constexpr int SkinTone = 16;
    static constexpr int FaceSkinMakeup = 18;
    static constexpr int PoseId = 19;
    static constexpr int Accessory = 20;
    static constexpr int Earrings = 21;
    static constexpr int Glasses = 22;
    static constexpr int HandAccessories = 23;
    static constexpr int Hats = 24;
    static constexpr int Necklaces = 25;
    static constexpr int Rings = 26;
    static constexpr int Jumpsuits = 27;
    static constexpr int Sleepwear = 28;
    static constexpr int Hosiery = 29;
    static constexpr int Gloves = 30;
    static constexpr int Bras = 31;
    static constexpr int Panties = 32;
    static constexpr int Scarves = 33;
    static constexpr int Anklets = 34;
    static constexpr int SkinType = 35;
    static constexpr int Blush = 37;
    static constexpr int Eyeshadow = 38;
    static constexpr int Eyebrows = 39;
    static constexpr int Lips = 40;
    static constexpr int FacialFeatures = 41;
    static constexpr int FacialDeco = 42;
    static constexpr int Eyelashes = 43;
    static constexpr int HeadSkin = 44;
    static constexpr int Bikinis = 45;
    static constexpr int BodyTexture = 46;
    static constexpr int Tattoo = 47;
    static constexpr int Belts = 50;
    static constexpr int Toners = 51;
    static constexpr int Cleansers = 52;
    static constexpr int Serums = 53;
    static constexpr int Moisturizers = 54;
    static constexpr int EyeCreams = 55;
    static constexpr int MakeupRemovers = 56;
    static constexpr int MakeupPacks = 57;
    static constexpr int EyeShadow = 58;
    static constexpr int Foundation = 59;
    static constexpr int BlushAndPowders = 60;
    static constexpr int LipLiners = 61;
    static constexpr int EyeLiners = 62;
    static constexpr int EyebrowPencils = 63;
    static constexpr int Concealers = 64;
    static constexpr int Lipstick = 65;
    static constexpr int LipBalm = 66;
    static constexpr int LipGloss = 67;
    static constexpr int Mascara = 68;
    static constexpr int NailPolish = 69;
    static constexpr int Magazines = 70;
    static constexpr int Models = 71;
    static constexpr int Bracelets = 72;
    static constexpr int Watches = 73;
    static constexpr int Expression = 74;
    static constexpr int Nails = 75;
    static constexpr int Props = 76;
    static constexpr int BodyJawelery = 77;

    std::string ImagePath() const { return fmt::format("Category/{}.png", SpriteName); }
    std::string CategoryImagePath() const { return "Images/2x/" + ImagePath(); }
    CategoryUITabGroupEnum UITabGroupEnum() const;

    void OnLoaded() override;
};

}
