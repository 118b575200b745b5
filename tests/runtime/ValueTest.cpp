/*
 * Exercises the runtime's values and containers through a small class tree described for
 * reflection. Rack inherits Shelf's properties, and the tests reach them by name, converting
 * values on the way, or listen to the notices sent when a property or list changes. Notices raised
 * on another thread wait until the main thread drains them. The map tests cover key matching,
 * order and copying.
 */
#include "runtime/MainThread.h"
#include "runtime/ObservableList.h"
#include "runtime/OrderedMap.h"
#include "runtime/reflection/Describe.h"

#include <gmock/gmock.h>
#include <thread>

using testing::ElementsAre;

namespace {
// Arms is LeftArm and RightArm together, 4 + 8, so a value can match both a combined name and its
// parts.
enum class Limb { Head = 1, LeftArm = 4, RightArm = 8, Arms = 12 };
DESCRIBE_FLAGS(Limb, Head, LeftArm, RightArm, Arms)

struct Spot {
    int X = 0;
};

struct Shelf : Object, Observable {
    // Property sends a notice even when the same value is set again, DistinctProperty only when
    // the value differs; PropertyThreads relies on both.
    Property<int> Stock{this, "Stock"};
    DistinctProperty<OptionalText> Label{this, "Label"};
    Property<Ptr<Shelf>> Next{this, "Next"};
    Property<Limb> Wears{this, "Wears"};
};

// As Rack's first base with data of its own, this keeps Shelf from sitting at Rack's start, so
// reflection has to adjust the pointer before it touches a Shelf member.
struct Padding {
    virtual ~Padding() = default;
    int Filler = 0;
};

struct Rack : Padding, Shelf {
    int Restock(int amount, const std::string& label)
    {
        Label = label;
        return Stock += amount;
    }
    bool IsEmpty() const { return Stock == 0; }

    std::vector<Spot> Spots;
    OrderedMap<int, Handle<Shelf>> Neighbours;
    std::optional<float> Height;
};
}

DESCRIBE(Spot)
{
    FIELDS(X);
}

DESCRIBE(Shelf)
{
    FIELDS(Stock, Label, Next, Wears);
    Mark(Spot{7});
}

DESCRIBE(Rack)
{
    // Members of the bases come before Rack's own, which is why "Stock" is the front of the list.
    Base<Padding, Shelf>();
    FIELDS(Spots, Neighbours, Height);
    // Given a getter alone, the member can be read but setting it throws StateError.
    Accessor("IsEmpty", &Type::IsEmpty);
    METHODS(Restock);
}

TEST(Enum, FlagsPrintLargestFirstAndAscending)
{
    EXPECT_EQ(EnumName(Limb(12)), "Arms");
    // 13 is 12 + 1: the largest name, Arms, is taken first and Head covers the rest, then the
    // names are printed in ascending order. 3 has the bit 2, which no name covers, so the whole
    // value prints as a number.
    EXPECT_EQ(fmt::format("{}", Limb(13)), "Head, Arms");
    EXPECT_EQ(EnumName(Limb(3)), "3");
    EXPECT_EQ(ParseEnum<Limb>("head, ARMS", LetterCase::Any), Limb(13));
    EXPECT_EQ(ParseEnum<Limb>("4"), Limb::LeftArm);
    EXPECT_FALSE(TryParseEnum<Limb>("head"));
    EXPECT_FALSE(TryParseEnum<Limb>(""));
}

TEST(Value, CastsAreExactAndConversionsAreNot)
{
    EXPECT_THROW(Value(1).As<float>(), CastError);
    EXPECT_THROW(Value().As<int>(), CastError);
    EXPECT_FALSE(Value().As<OptionalText>());
    EXPECT_EQ(Value(2.5f).To<int>(), 2);
    EXPECT_EQ(Value("Arms").To<Limb>(), Limb::Arms);
    EXPECT_THROW(Value(1e10).To<int>(), OverflowError);
    EXPECT_EQ(Value(0.35f * 100).ToString(), "35");
    EXPECT_TRUE(Value(Limb::Arms).Compare(12) == 0);
    // The text is compared as a number; as texts, "9" would come after "10".
    EXPECT_TRUE(Value(9).Compare("10") < 0);
    EXPECT_NE(Value(1), Value("1"));
    // Empty text and absent text are different values.
    EXPECT_NE(Value(""), Value(OptionalText()));
}

TEST(ClassInfo, ReachesOwnAndInheritedMembersByName)
{
    const ClassInfo& type = *ClassInfo::Find("Rack");
    auto rack = type.Create().Cast<Rack>();
    Instance instance = Instance::Of(Value(rack));

    // Set converts the text "3" to the property's int, so Restock(2) below returns 3 + 2 = 5.
    type.FindMember("Stock")->Set(instance, "3");
    type.FindMember("Next")->Set(instance, New<Rack>());
    EXPECT_EQ(type.FindMethod("Restock")->Call(instance, std::vector<Value>{2, "Hats"}), Value(5));
    EXPECT_EQ(fmt::format("{} {} {}", rack->Stock, rack->Label, rack->Next->Wears), "5 Hats 0");
    EXPECT_TRUE(rack->Label == "Hats");
    EXPECT_THROW(type.FindMember("IsEmpty")->Set(instance, true), StateError);
    EXPECT_EQ(type.Members().front()->Name, "Stock");
    EXPECT_EQ(type.FindMark<Spot>()->X, 7);

    const MemberInfo& spots = *type.FindMember("Spots");
    // Converting an empty value to the element type yields a new Spot. Instance::Of refers to the
    // Spot inside the value, not to a copy, so the 4 set through it is still there when the list
    // is built.
    Value spot = Value().ConvertTo(*spots.Type->Element);
    Instance::Of(spot).Class->FindMember("X")->Set(Instance::Of(spot), 4);
    spots.Set(instance, spots.Type->FromItems({spot}));
    EXPECT_EQ(rack->Spots.at(0).X, 4);
}

TEST(PropertyThreads, NoticesFollowTheirKindAndReachTheMainThread)
{
    auto shelf = New<Shelf>();
    std::vector<std::string> names;
    shelf->PropertyChanged.Add([&](const PropertyChange& change) { names.emplace_back(change.Name); });
    shelf->Stock = 0;
    shelf->Label = std::nullopt;
    // The thread has ended before the check, yet "Label" is missing from the names until Drain
    // runs on the main thread. Going from no text to empty text counts as a change.
    std::jthread([&] { shelf->Label = ""; }).join();
    EXPECT_THAT(names, ElementsAre("Stock"));
    MainThread::Drain();
    EXPECT_THAT(names, ElementsAre("Stock", "Label"));
}

TEST(ObservableList, ReportsEachChangeAfterMakingIt)
{
    ObservableList<int> list({1, 2});
    std::vector<std::string> seen;
    // The count is read inside the handler, so it shows that the list has already changed when the
    // notice comes.
    list.Changed.Add([&](const ListChange& change) {
        seen.push_back(fmt::format("{}+{} of {}", change.Index, change.Items.size(), list.Count()));
    });
    list.Insert(1, 7);
    // Removes the value 2, not the index: the list is 1, 7, 2 here, so the notice gives index 2.
    list.Remove(2);
    list.Clear();
    EXPECT_THROW(list.RemoveAt(0), std::out_of_range);
    EXPECT_THAT(seen, ElementsAre("1+1 of 3", "2+1 of 2", "0+0 of 0"));
}

TEST(OrderedMap, KeepsOrderThroughRemovalsAndCopies)
{
    CaseBlindMap<int> map{{"Coat", 1}, {"Bag", 2}, {"Hat", 3}};
    map.erase("BAG");
    // Matches "Coat" whatever the case, and keeps that entry's spelling and place while replacing
    // its value.
    map["coat"] = 4;
    map.Add("Belt", 5);
    auto copy = map;
    map.clear();
    EXPECT_THAT(copy.Keys(), ElementsAre("Coat", "Hat", "Belt"));
    EXPECT_EQ(copy.at("COAT"), 4);
    // Add refuses a key that is present, where the index operator overwrites it.
    EXPECT_THROW(copy.Add("hat", 0), KeyError);
    EXPECT_THROW(copy.at("Bag"), KeyError);
}
