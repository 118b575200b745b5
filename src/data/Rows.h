/*
 * Declares the row classes and a few enums so that headers can name them in pointers and
 * signatures without including their definitions. This keeps includes few and lets rows refer to
 * each other without circular headers. The short alias at the end opens the same namespace to the
 * rest of the code. A file that reads a member, or creates a row, still needs the full definition.
 */
#pragma once

/// Every row class, declared only. Each is defined in data/<folder>/<Class>.h.
namespace Korrin::Models::DB {

// boutique/
class Boutique;
class BoutiqueDefaultFurniture;
class CustomerName;
class ExpandBoutique;
class FloorTile;
class Furniture;
class FurnitureColor;
class FurnitureLevelLimit;
class FurnitureType;
class MannequinSetting;
class Manufacturer;
class Occasions;
class Slot;
class Wallpaper;

// catalogue/
class Animation;
class AppLibrary3DLayerConflict;
class Brand;
class Category;
class Character;
class CharacterItem;
class ColorTag;
class Expression;
class FeatureTag;
// The group gives the folder, so this one comes from data/catalogue/Item.h, which
// IDressupObject.cpp includes before it calls the item's methods. A class that moves to another
// folder should move to that group here too.
class Item;
class MetaCategory;
class OutfitSlot;
class Pose;
class Product;
class ProductBehaviour;
class Props;
class StyleTag;
class TestAsset;
class YouCustomization;

// contests/
class Contest;
class ContestRequirement;
class ContestRequirementContent;
class ContestRewardItem;
class GlobalGroup;
class StyleGroup;

// downloads/
class BundleDownloadInfo;
class CountryBundleLevel;

// economy/
class AdsOfferContent;
class AdsOfferType;
class Booster;
class ChicChoice;
class ChicChoiceContent;
class ChicChoiceTab;
class ChicChoiceTheme;
class GeneralConfig;
class Iap;
class LevelConfig;
class MysteryBoxRewardType;
class MysterySet;
class MysterySetContent;
class QuickSell;
class RewardDealSet;
class RewardDealSetContent;
class RushSlot;
class SpecialDeal;
class SpecialDealContent;
class VIPLevelConfig;

// quests/
class Achievement;
class EventNotification;
class Quest;
class QuestEvent;
class QuestPrerequisite;
class Slide;
class SlideBG;
class Slideshow;
class Task;
class TaskMeta;

// user/
class TempCharacterEquipped;
class UserBoutique;
class UserBoutiqueSlot;
class UserCharacter;
class UserCharacterEquipped;
class UserCharacterWornItem;
class UserChicChoice;
class UserConfig;
class UserContest;
class UserData;
class UserFloorTileInventory;
class UserFurniture;
class UserFurnitureInventory;
class UserMannequinWornItem;
class UserMysteryBox;
class UserMysterySet;
class UserOutfitSlot;
class UserProduct;
class UserQuest;
class UserSlot;
class UserSpecialDeal;
class UserTask;
class UserUnlockCharacter;
class UserUnlockItem;
class UserVIPRewardItem;
class UserWallpaperInventory;

// A scoped enum declared without a type has int beneath it, so it can be passed by value from here
// on. The full definition must keep int, or the two declarations clash; its enumerators can be
// named only where that definition is included.
enum class BoosterType;
enum class GeneralConfigType;
enum class MysteryBoxTypeEnum;
enum class SlotState;
enum class StyleObjectType;

}

namespace DB = Korrin::Models::DB;
