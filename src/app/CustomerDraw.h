#pragma once

#include "data/Rows.h"
#include "runtime/Ptr.h"

#include <vector>

class UserDataService;

/// Draws who walks into a boutique next, and the occasion that she wants help with. Any draw may come up empty.
class CustomerDraw {
public:
    struct Visit {
        Ptr<DB::Character> Character;
        Ptr<DB::Occasions> Occasion;
    };

    /// `presentIds` are the customers who are in the boutique already: a unique one does not come twice, while any
    /// other may.
    CustomerDraw(Ptr<UserDataService> player, int boutiqueId, std::vector<int> presentIds);

    /// Whether a customer who comes now can count towards this assist task.
    bool CanServe(const DB::Task& task) const;

    Visit Shopper() const;
    Visit ShopperInNeed() const;
    Visit ShopperFor(const DB::Task& task) const;
    /// One of the customers whose content every installation has.
    static Ptr<DB::Character> AnyStarter(UserDataService& player);
    /// One of them who stands in for a customer whose content is not on the device yet: one not in the boutique
    /// already while there is such a one, so that the stand-ins do not fill the floor with twins.
    Ptr<DB::Character> Starter() const;

private:
    bool IsHere(int boutiqueId) const { return boutiqueId == 0 || boutiqueId == _boutiqueId; }
    bool MayCome(int characterId) const;
    bool IsPresent(int characterId) const;
    bool IsOpen(const Ptr<DB::Occasions>& occasion) const;
    Ptr<DB::Character> DrawCharacter(int DB::Character::* weight) const;
    Ptr<DB::Occasions> DrawOccasion() const;
    Ptr<DB::Occasions> DrawPreferredOccasion(const DB::Character& character) const;

    Ptr<UserDataService> _player;
    int _boutiqueId;
    std::vector<int> _presentIds;
};
