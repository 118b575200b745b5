/*
 * Checks which figure a dialog character gets for a given id, and that removing the character
 * hands that figure back for reuse. Characters are created and removed through the fixture's
 * Characters service, and the spawn pool is then asked which template a live object came from.
 * Each test removes what it creates once its checks are done.
 */
#include "simulation/DialogCharacter.h"
#include "characters/rig/CharacterComponent.h"
#include "engine/scene/SceneObject.h"
#include "kits/spawning/SpawnPool.h"
#include "simulation/BoutiqueTest.h"
#include "simulation/OrthographicCharacter.h"

namespace {

using Korrin::Services::DialogCharacter;
using Korrin::Services::DialogPosition;

class DialogCharacterTest : public BoutiqueTest {
protected:
    static std::string FigureOf(const DialogCharacter& character)
    {
        // The name is read from the pool's template, not from the spawned object. A missing pool,
        // component or template gives an empty string, which then fails the prefix check below.
        const Handle<SpawnPool> pool = SpawnPool::Find(Korrin::Services::CharacterService::CharacterSpawnPoolName);
        const Handle<SceneObject> original =
            pool && character.CharacterComponent ? pool->TemplateOf(character.GetObject()) : nullptr;
        return original ? original->Name() : std::string();
    }
};

TEST_F(DialogCharacterTest, MenAndPetsTakeTheirOwnFigureAndIgnoreTheClothList)
{
    struct Case {
        int CharacterId;
        std::string Figure;
    };
    for (const Case& c : {Case{50, "CharacterComponentDialog"}, Case{60, "MaleCharacterComponentDialog"},
                          Case{61, "MaleCharacterComponentDialog"}}) {
        SCOPED_TRACE(c.CharacterId);
        const auto plain = Characters->CreateDialogCharacter(c.CharacterId, DialogPosition::Left);
        const auto dressed =
            Characters->CreateDialogCharacter(c.CharacterId, {"9001", "not an id"}, DialogPosition::Right);
        for (const auto& character : {plain, dressed}) {
            ASSERT_TRUE(character->CharacterComponent);
            // rfind with position 0 matches only at the start, so this is a prefix test.
            // "MaleCharacterComponentDialog" contains "CharacterComponentDialog" at index 4, yet
            // does not pass for id 50.
            EXPECT_EQ(FigureOf(*character).rfind(c.Figure, 0), 0u) << FigureOf(*character);
            EXPECT_TRUE(character->IsDialog());
        }
        EXPECT_EQ(dressed->Position, DialogPosition::Right);
        // Ids 60 and 61 must wear the same with or without a list; id 50 is left out of this
        // comparison.
        if (c.CharacterId != 50)
            EXPECT_EQ(dressed->WearCloth(), plain->WearCloth()) << "the list is not used";
        Characters->RemoveDialogCharacter(plain);
        Characters->RemoveDialogCharacter(dressed);
        EXPECT_FALSE(plain->CharacterComponent);
    }
}

TEST_F(DialogCharacterTest, ARemovedFigureGoesBackToThePoolForTheNextOne)
{
    const auto first = Characters->CreateOthographicCharacter(50, DialogPosition::Left);
    ASSERT_TRUE(first->CharacterComponent);
    EXPECT_TRUE(first->IsDialog()) << "an orthographic character is a dialog character";
    // Keeps its own handle so the object can still be examined after its character is removed.
    const Handle<SceneObject> figure = first->GetObject();
    Characters->RemoveOrthographicCharacter(first);
    EXPECT_FALSE(figure->IsActiveSelf());
    const auto second = Characters->CreateDialogCharacter(50, DialogPosition::Left);
    // Same object, not just the same template: a figure released through the orthographic call
    // serves the next plain dialog request.
    EXPECT_EQ(second->GetObject(), figure);
    Characters->RemoveDialogCharacter(second);
}

}
