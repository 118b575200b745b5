/*
 * Holds the small foundation helpers to literal expected results: converters, attributes, text
 * functions, containers, list and vector functions, scene searches, pools and a counting label.
 * The structs at the top are sample data whose fields DESCRIBE lists, so that the object dumper
 * and the tree writer can be run on them. Tests that need a scene use SceneHelpers, an alias of
 * FoundationTest; the others are plain TESTs. The order of statements within a test often matters,
 * because queues, pools, singletons and the shared random source carry their state from one
 * expectation to the next.
 */
#include "foundation/common/ComponentPool.h"
#include "foundation/common/ExcludeDefaultValuesContractResolver.h"
#include "foundation/common/HeapQueue.h"
#include "foundation/common/InspectorAttributes.h"
#include "foundation/common/ObjectPool.h"
#include "foundation/common/PriorityQueue.h"
#include "foundation/common/RingBuffer.h"
#include "foundation/common/SceneSingleton.h"
#include "foundation/common/SparseMatrix.h"
#include "foundation/common/SpawnPool.h"
#include "foundation/common/StringExtension.h"
#include "foundation/common/TextHelpers.h"
#include "foundation/converters/Converters.h"
#include "foundation/diagnostics/ObjectDumper.h"
#include "foundation/extensions/ArrayExtensions.h"
#include "foundation/extensions/CollectionExtensions.h"
#include "foundation/extensions/HSV.h"
#include "foundation/extensions/MaybeMonad.h"
#include "foundation/extensions/StagepieceExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/extensions/VectorExtensions.h"
#include "kits/binding/ValueConverterRegistry.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "support/game/FoundationTest.h"

#include <deque>
#include <gmock/gmock.h>

using namespace VantorExtensions;
using testing::ElementsAre;

namespace {

// The defaults are part of the expected texts: the dump shows A=1 and B=x, and the tree writer
// leaves B out because it still has its default.
struct Sample : Object {
    int A = 1;
    std::string B = "x";
};

// One null and one set pointer, to show that both print as "{ }" in a dump while just the set one
// is opened below.
struct Holder : Object {
    Ptr<Sample> Empty;
    Ptr<Sample> Full = New<Sample>();
};

// Rows has a filled and an empty inner list; at the depth the dump reaches both read "...", so
// their contents do not show.
struct Basket : Object {
    std::vector<int> Sizes{2, 3};
    std::vector<std::vector<int>> Rows{{1}, {}};
};

// Inits belongs to the object and not to the type, so a replacement instance starts at 0 again and
// shows whether Init ran on it.
struct Lonely : SceneSingleton<Lonely> {
    void Init() override { ++Inits; }
    int Inits = 0;
};

/// One that the scene holds without its having become the instance on its own.
struct Placed : SceneSingleton<Placed> {
    // Left empty so that adding the component does nothing by itself. Instance() then has to find
    // it in the scene and initialise it.
    void OnCreate() override {}
    void Init() override { ++Inits; }
    int Inits = 0;
};

using SceneHelpers = FoundationTest;

}

DESCRIBE(Sample)
{
    FIELDS(A, B);
}

DESCRIBE(Holder)
{
    FIELDS(Empty, Full);
}

// The order given here is the order of the dump: Sizes comes before Rows both in the summary and
// in the opened part.
DESCRIBE(Basket)
{
    FIELDS(Sizes, Rows);
}

TEST(Converters, GiveWhatTheScreensShow)
{
    struct Case {
        // A reference, so the table points at the shared converter objects and copies none of
        // them.
        const BnxValueConverter& Converter;
        // An empty pair of braces makes an empty Value, which is not the same as 0: EqualTo holds
        // for two empties but not for 0 against an empty one. Expected results of Min and Max are
        // written in the type of the input, so 5.0f against 3 gives 3.0f, and 2 against 3.0f gives
        // 3.
        Value Input, Parameter, Expected;
    };
    // Timer inputs are seconds and the parameter limits how many units are shown: 90061 is 86400 +
    // 3600 + 60 + 1, so 3 gives 1d1h1m. Without a parameter zero units drop out (90000 gives
    // 1d1h); with one they stay (3600 with 2 gives 1h0m). A single unit may carry a fraction, as
    // 129600 / 86400 = 1.5d. The booster timer loses its colour marks when the parameter is 4.
    // Length counts UTF-16 units, so the letter and the emoji make 1 + 2 = 3.
    const Case cases[] = {
        {Converters::TimerText, 3661, {}, "1h1m1s"},
        {Converters::TimerText, 90000, {}, "1d1h"},
        {Converters::TimerText, 3600, 2, "1h0m"},
        {Converters::TimerText, 125, 2, "2m5s"},
        {Converters::TimerText, 90061, 3, "1d1h1m"},
        {Converters::TimerText, 129600, 1, "1.5d"},
        {Converters::TimerText, 0.4f, 2, "0s"},
        {Converters::DayTimerText, -90061, {}, "0s"},
        {Converters::ContestVoteTimerText, 3660, 3, "1h1m0s"},
        {Converters::ContestVoteTimerText, 0, 3, "Soon"},
        {Converters::BoosterTimerTextConverter, 90, {}, "[00FF00]1m30s[-]"},
        {Converters::BoosterTimerTextConverter, 3600, 4, "1h0m0s"},
        {Converters::BoosterTimerTextConverter, 0, {}, "Idle"},
        {Converters::BoosterTimerTextConverter, 90061, {}, "[00FF00]1d1h1m1s[-]"},
        {Converters::BoosterTimerTextConverter, 90061, 1, "[00FF00]1d[-]"},
        {Converters::BoosterTimerTextConverter, 90061, 2, "[00FF00]1d1h[-]"},
        {Converters::BoosterTimerTextConverter, 90061, 4, "1d1h1m1s"},
        {Converters::BoosterTimerTextConverter, 3600, {}, "[00FF00]1h[-]"},
        {Converters::BoosterTimerTextConverter, 129600, 1, "[00FF00]1.5d[-]"},
        {Converters::BoosterTimerTextConverter, 59, 4, "59s"},
        {Converters::BoosterTimerTextConverter, 0.5, 4, "Idle"},
        {Converters::StringFormat, 1234567, "Qty, {0:N0}", "Qty, 1 234 567"},
        {Converters::QtyTextConverter, 3, {}, "Qty x3"},
        {Converters::QtyTextConverter, 0, {}, ""},
        {Converters::Length, "a\U0001F600", {}, 3},
        {Converters::Length, {}, {}, 0},
        {Converters::EqualTo, {}, {}, true},
        {Converters::EqualTo, 0, {}, false},
        {Converters::NotEqualTo, {}, 1, true},
        {Converters::LessThan, {}, 1, false},
        {Converters::GreaterThanOrEqualTo, 2.0f, 2, true},
        {Converters::Min, 5.0f, 3, 3.0f},
        {Converters::Min, 2, 3, 2},
        {Converters::Max, 2, 3.0f, 3},
        {Converters::TimerText, 59, {}, "59s"},
        {Converters::TimerText, 90061, 4, "1d1h1m1s"},
        {Converters::Max, {}, 3, 3},
    };
    for (const auto& [converter, input, parameter, expected] : cases)
        EXPECT_EQ(converter.Convert(input, parameter), expected)
            << expected.ToString() << " is not " << converter.Convert(input, parameter).ToString();
    // Halves go to the even neighbour: 2.5 gives 2, 0.5 gives 0 and 1.5 gives 2. Cutting off would
    // fail the last of these, rounding half up the first two.
    EXPECT_EQ(Converters::IntToFloat.ConvertBack(2.5f, {}), Value(2));
    EXPECT_EQ(Converters::IntToFloat.ConvertBack(0.5f, {}), Value(0));
    EXPECT_EQ(Converters::IntToFloat.ConvertBack(1.5f, {}), Value(2));

    // The registry starts out local to this test, and the result of Find is used at once, so
    // RegisterAll has to come first.
    ValueConverterRegistry registry;
    Converters::RegisterAll(registry);
    EXPECT_EQ(registry.Find("StringReverse")->Convert("abc", {}), Value("cba"));
}

TEST(InspectorAttributes, KeepWhatTheyWereGivenOrTheirDefaults)
{
    constexpr int largest = 2147483647;
    // A limit of zero or less means no limit and is stored as the largest int; 10 is kept as
    // given.
    for (const auto& [limit, kept] : {std::pair{0, largest}, {-3, largest}, {10, 10}})
        EXPECT_EQ(LabelSearchAttribute("Props", limit).Limit, kept) << limit;
    const LabelSearchAttribute plain("Props");
    EXPECT_EQ(plain.Limit, largest);
    EXPECT_TRUE(plain.Search);
    EXPECT_EQ(plain.Order, LabelSearchAttribute::Direction::ASC);
    EXPECT_EQ(LabelSearchAttribute("Props", 5, LabelSearchAttribute::Direction::DESC).Order,
              LabelSearchAttribute::Direction::DESC);

    // The stored number is ten million times the argument: 30 gives 300000000, so the default
    // equals an argument of 600. That default does not fit in 32 bits.
    EXPECT_EQ(PreviewTextureAttribute().Expire, 6000000000);
    EXPECT_EQ(PreviewTextureAttribute(30).Expire, 300000000);

    // The type of the second argument decides its meaning. A bool sets UseMask and leaves
    // MaxLength at the largest int; a number, as in the next object, sets MaxLength and leaves
    // UseMask on.
    const PasswordAttribute unmasked(4, false);
    EXPECT_EQ(unmasked.MinLength, 4);
    EXPECT_EQ(unmasked.MaxLength, largest);
    EXPECT_FALSE(unmasked.UseMask);
    EXPECT_EQ(unmasked.Mask, "*");
    const PasswordAttribute bounded(2, 8);
    EXPECT_EQ(bounded.MaxLength, 8);
    EXPECT_TRUE(bounded.UseMask);

    // The single argument does not end up in the optional text, which reads as empty and not as a
    // copy of the first.
    EXPECT_EQ(HeaderAttribute("Buttons").Text, "");
    EXPECT_EQ(RXDividerAttribute("Title").Subtitle, "");
    EXPECT_THAT(ObserveAttribute("OnA", "OnB").CallbackNames, ElementsAre("OnA", "OnB"));
}

// Amounts are cut and not rounded: 999999 becomes 999K+, not a million. The way back looks at the
// suffix and ignores the digits, so 999K+ gives 100000, and where K and M both occur M decides, so
// "5K+ 2M+" gives 1000000. A text with neither suffix gives 0.
TEST(TextHelpers, ShortenAndMarkUp)
{
    // Everything is compared as text, so the numbers go through to_string. The time format shows
    // two neighbouring units and picks days or hours only when they are above zero, hence {-1, -2,
    // -3, -4} gives minutes and seconds. A duration needs a name before it, so a bare "30d" gives
    // nothing. Between runs to the last closing mark, which keeps the inner bracket in "b)c", and
    // After starts behind the last separator, which leaves nothing of "a.b.".
    const std::pair<std::string, std::string> cases[] = {
        {TextHelpers::GetCurrencyFormat(99999), "99999"},
        {TextHelpers::GetCurrencyFormat(999999), "999K+"},
        {TextHelpers::GetCurrencyFormat(2999999), "2M+"},
        {std::to_string(TextHelpers::GetApproximateValueFromFormattedCurrency("5K+ 2M+")), "1000000"},
        {std::to_string(TextHelpers::GetApproximateValueFromFormattedCurrency("999K+")), "100000"},
        {std::to_string(TextHelpers::GetApproximateValueFromFormattedCurrency("12a")), "0"},
        {TextHelpers::GetLeastTimeFormat({3, 4, 5, 6}), "3d 4h"},
        {TextHelpers::GetLeastTimeFormat({0, 0, 5}), "0m 5s"},
        {TextHelpers::GetLeastTimeFormat({-1, -2, -3, -4}), "-3m -4s"},
        {TextHelpers::GetDurationFromName("pass30d"), "30d"},
        {TextHelpers::GetDurationFromName("30d"), ""},
        {TextHelpers::ConvertToBoldText("/a\\ {{b}} >>", "FF0000"), "[FF0000]<b>a</b> <i>b</i> >>[-]"},
        {StringExtension::Between("a(b)c)", "(", ")"), "b)c"},
        {StringExtension::After("a.b.", "."), ""},
        {StringExtension::ToSnakeCase("UserABData"), "user_a_b_data"},
        {StringExtension::ToCamelCase("a__b_cd"), "ABCd"},
        {StringExtensions::RemoveWhitespace("a b\t\u00a0c\u3000"), "abc"},
        {StringExtensions::RemoveUnderscore("_a_b_"), "ab"},
        {ObjectDumper::GetObjectValue(Value("plain")), "plain\r\n"},
        {ObjectDumper::GetObjectValue(Value()), "null\r\n"},
        {ObjectDumper::GetObjectValue(New<Sample>()), "A=1\r\n  B=x\r\n\r\n"},
        {ObjectDumper::GetObjectValue(Value::From(std::vector{4, 5})), "4\r\n5\r\n"},
        // A list of lists is marked at its level and opened one level deeper, as far as the dump goes.
        {ObjectDumper::GetObjectValue(New<Basket>()),
         "Sizes=...\r\n  Rows=...\r\n\r\n  Sizes: 2\r\n  Sizes: 3\r\n  Rows: ...\r\n  Rows: ...\r\n"},
        // A member that holds an object is shown by its type, and only a held one is opened.
        {ObjectDumper::GetObjectValue(New<Holder>()), "Empty={ }\r\n  Full={ }\r\n\r\n  Full: A=1\r\n  B=x\r\n\r\n"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);

    // Just A differs from a fresh Sample, so the tree has that one member; an unchanged object
    // would add nothing for B either.
    const auto changed = New<Sample>();
    changed->A = 2;
    EXPECT_EQ(ExcludeDefaultValuesContractResolver::ToTree(*changed).Serialize(), R"({"A":2})");
}

TEST(Containers, KeepTheirOrders)
{
    // Without a comparer higher priorities come first, and equal ones keep their order of arrival:
    // C and D (2), then B (1), then A and E (0).
    Vessa::PriorityQueue<char> requests;
    for (const auto& [item, priority] : {std::pair{'A', 0}, {'B', 1}, {'C', 2}, {'D', 2}, {'E', 0}})
        requests.Enqueue(item, priority);
    EXPECT_THAT(requests.Items(), ElementsAre('C', 'D', 'B', 'A', 'E'));
    // With an argument Dequeue takes an item of exactly that priority, even though C and D stand
    // before it. B was the one item with priority 1, so the second call throws.
    EXPECT_EQ(requests.Dequeue(1), 'B');
    EXPECT_THROW(requests.Dequeue(1), StateError);

    // The comparer turns the order round, so the lowest priority leaves first. Once F is taken out
    // by its priority, the rest comes as A, E (0), B (1), C, D (2).
    Vessa::PriorityQueue<char, std::less<int>> ascending;
    for (const auto& [item, priority] : {std::pair{'A', 0}, {'B', 1}, {'C', 2}, {'D', 2}, {'E', 0}, {'F', 5}})
        ascending.Enqueue(item, priority);
    EXPECT_EQ(ascending.Dequeue(5), 'F');
    std::string order;
    while (ascending.Count() > 0)
        order += ascending.Dequeue();
    EXPECT_EQ(order, "AEBCD");
    EXPECT_THAT([&] { ascending.Dequeue(5); },
                testing::ThrowsMessage<StateError>("Please check that priorityQueue is not empty before dequeing"));
    // The count can be set apart from the items. A count of 1 on an empty queue gets Peek past the
    // check for emptiness, and the mismatch is then reported with a message of its own.
    ascending.SetCount(1);
    EXPECT_THAT([&] { ascending.Peek(); }, testing::ThrowsMessage<StateError>("Internal queue counting failed"));

    // Unlike the queue above, this one ranks items by themselves, smallest first, and has no
    // separate priority.
    Collections::PriorityQueue<int> heap;
    for (const int item : {3, 1, 2})
        heap.Push(item);
    EXPECT_EQ(heap.Pop(), 1);
    EXPECT_EQ(heap.First(), 2);
    // Of equal items, the right child moves up on a pop.
    struct Tagged {
        int Key;
        char Tag;
        // Looks at Key alone, so items with the same Key are ties, while the equality below
        // compares Tag as well. That is why Contains can ask for the one tagged 'c'.
        bool operator<(const Tagged& other) const { return Key < other.Key; }
        bool operator==(const Tagged& other) const = default;
    };
    Collections::PriorityQueue<Tagged> ties;
    for (const char tag : std::string("abcd"))
        ties.Push({1, tag});
    EXPECT_TRUE(ties.Contains({1, 'c'}));
    std::string tags;
    while (!ties.Empty())
        tags += ties.Pop().Tag;
    // As an array the heap starts as a, b, c, d. When a leaves, d takes the root and the right
    // child c moves above it; when c leaves, b moves above d. The result is acbd and not the order
    // of pushing.
    EXPECT_EQ(tags, "acbd");

    Collections::RingBuffer<int> ring(3);
    // Three items fill all three places, with none held in reserve, so the fourth write has to
    // throw. The read that follows frees the place the 4 then takes.
    ring.Write(std::array{1, 2, 3});
    EXPECT_THROW(ring.Write(4), ArgumentError);
    ring.Read();
    ring.Write(4);
    std::array<int, 3> read{};
    ring.Read(read);
    EXPECT_THAT(read, ElementsAre(2, 3, 4));
    Collections::RingBuffer<int> wrapping(4);
    for (const int item : {1, 2, 3})
        wrapping.Write(item);
    // Empties the ring but leaves its position at the fourth place, so the next block of three has
    // to run over the end and go on at the start.
    wrapping.Read(read);
    wrapping.Write(std::array{7, 8, 9});
    // Three of four places are taken, so a block of two does not fit. It is refused whole: the
    // reads below find 7, 8, 9 and then an empty ring, with no 1 left behind.
    EXPECT_THAT([&] { wrapping.Write(std::array{1, 2}); }, testing::ThrowsMessage<ArgumentError>("Queue Almost Full!"));
    wrapping.Read(read);
    EXPECT_THAT(read, ElementsAre(7, 8, 9));
    EXPECT_THAT([&] { wrapping.Read(); }, testing::ThrowsMessage<ArgumentError>("Queue Empty!"));

    SparseMatrix<int> matrix;
    matrix.SetAt(1, 5, 7);
    matrix.SetAt(2, 5, 8);
    // Writing the default value takes the cell out. Column 5 keeps the 8 of row 2, and row 1
    // counts no cells.
    matrix.SetAt(1, 5, 0);
    EXPECT_THAT(matrix.GetColumnData(5), ElementsAre(8));
    EXPECT_EQ(matrix.GetRowDataCount(1), 0);
    // A zero written to a cell that was never set stores nothing, so the column stays empty.
    matrix.SetAt(3, 0, 0);
    EXPECT_EQ(matrix.GetColumnDataCount(0), 0);
    // Rows and their cells keep the order in which they were set.
    matrix.SetAt(1, 9, 1);
    matrix.SetAt(1, 3, 2);
    matrix.SetAt(1, 5, 3);
    EXPECT_THAT(matrix.GetRowData(1), ElementsAre(1, 2, 3));
    // The 8 of row 2 comes first although row 1 was set earlier: row 1 lost its last cell above
    // and came back behind row 2.
    EXPECT_THAT(matrix.GetColumnData(5), ElementsAre(8, 3));
    EXPECT_EQ(matrix.GetAt(1, 3), 2);
    // Row 4 was never set; reading such a cell gives 0 and no error.
    EXPECT_EQ(matrix.GetAt(4, 3), 0);
}

TEST(Extensions, OfListsAndArrays)
{
    using namespace ArrayExtensions;
    // Constant, so the helpers have to return new lists, and the later lines can rely on the same
    // five values.
    const std::vector list{0, 1, 2, 3, 4};
    // Takes two items from index 1 and puts them back two places further on: 0, 3, 4 and then 1,
    // 2. In the next line a shift of -9 would lead before the start, so the block stops at index
    // 0.
    EXPECT_THAT(Shift(list, 1, 2, 2), ElementsAre(0, 3, 4, 1, 2));
    EXPECT_THAT(Shift(list, 3, 2, -9), ElementsAre(3, 4, 0, 1, 2));
    EXPECT_THAT(RemoveRange(list, 1, 3), ElementsAre(0, 4));
    // SubArray includes both ends: 0 to 1 gives the two items 0 and 1, between which the 9 is
    // sown.
    EXPECT_THAT(Sow(SubArray(list, 0, 1), 9, 1, 0, 1, false), ElementsAre(0, 9, 1));
    EXPECT_THAT(Update(list, [](int value) { return value * 2; }, 1, 1), ElementsAre(0, 2, 2, 3, 4));
    EXPECT_THAT(Shuffle(list), testing::UnorderedElementsAreArray(list));
    // The two ends differ when more is asked for than the list has: PopLast throws, while Pop
    // gives an empty list.
    EXPECT_THROW(PopLast(list, 6), ArgumentError);
    EXPECT_TRUE(Pop(list, 6).empty());
    EXPECT_THAT(Push(std::vector{2, 3}, 1), ElementsAre(1, 2, 3));
    EXPECT_THAT(PopLast(std::vector{1, 2, 3}, 2), ElementsAre(1));
    // Remove takes out the first equal item and leaves the later one; RemoveAll takes both.
    EXPECT_THAT(Remove(std::vector{1, 2, 1}, 1), ElementsAre(2, 1));
    EXPECT_THAT(RemoveAll(std::vector{1, 2, 1}, 1), ElementsAre(2));
    const std::vector abc{'a', 'b', 'c'};
    // Moves the item at the given index one place to the left, so 'c' changes places with 'b'. An
    // item already at the edge stays: index 0 for Shl, the last index for Shr.
    EXPECT_THAT(Shl(abc, 2), ElementsAre('a', 'c', 'b'));
    EXPECT_EQ(Shl(abc, 0), abc);
    EXPECT_EQ(Shr(abc, 2), abc);
    EXPECT_EQ(Shuffle(abc, 1, 1), abc);
    EXPECT_THAT(Pop(list, 2), ElementsAre(2, 3, 4));
    EXPECT_THAT(Create(3, [] { return 'a'; }), ElementsAre('a', 'a', 'a'));
    EXPECT_THAT(Create(3, [](int index) { return index * 2; }), ElementsAre(0, 2, 4));
    // Each random one makes its own generator, so the shared source moves by one draw a call, not one an element.
    Random::Shared().Seed(5);
    // A copy at the same seeded state. It is moved on by three draws, one for each of
    // CreateRandom, Shuffle and Sow. Should a helper draw from the shared source for every
    // element, 40 in CreateRandom alone, the two would no longer agree.
    Random expected = Random::Shared();
    CreateRandom(40, 0, 10);
    Shuffle(list);
    Sow(list, 9, 3);
    for (int call = 0; call < 3; ++call)
        expected.NextBits();
    EXPECT_EQ(Random::Shared().NextBits(), expected.NextBits());

    // Indexes wrap around the five items: -1 is the last, 5 is the first again and 11 leads to
    // index 1.
    EXPECT_EQ(CollectionExtensions::Get(list, -1), 4);
    EXPECT_EQ(CollectionExtensions::Get(list, 5), 0);
    EXPECT_EQ(CollectionExtensions::Get(list, 11), 1);
    std::vector popped = list;
    // This Pop changes the list it is given and returns the item, so it works on a copy; the one
    // in ArrayExtensions returns the remaining list.
    EXPECT_EQ(CollectionExtensions::Pop(popped, -1), 4);
    EXPECT_THAT(popped, ElementsAre(0, 1, 2, 3));
    const std::vector<std::pair<char, int>> scored{{'a', 1}, {'b', 1}, {'c', 2}};
    EXPECT_EQ(CollectionExtensions::MinBy(scored, &std::pair<char, int>::second).first, 'b') << "the later of equals";
    EXPECT_TRUE(CollectionExtensions::SampleRandom(list, 0).empty());
    EXPECT_TRUE(CollectionExtensions::RotateLeft(std::vector<int>{}).empty());
    EXPECT_THAT(CollectionExtensions::RotateRight(std::vector{7}), ElementsAre(7));
    std::deque<Ptr<Sample>> waiting;
    EXPECT_FALSE(CollectionExtensions::DequeueOrNull(waiting));
    // The keys of 1 and 3 are both 1, and the later item wins, as it does for MinBy.
    EXPECT_EQ(CollectionExtensions::MaxBy(list, [](int value) { return value % 2; }), 3);
    // Asking for more than there are gives the whole list in its own order, without an error.
    EXPECT_EQ(CollectionExtensions::SampleRandom(list, 9), list);
    EXPECT_EQ(IEnumerableExtensions::GetRandomElement(list, 4), 4);
    EXPECT_EQ(IEnumerableExtensions::GetRandomElement(list, 5), 0);
    // The null pointer leads to the fallback 7 and not to the member's default of 1.
    EXPECT_EQ(MaybeMonad::Return(Ptr<Sample>(), &Sample::A, 7), 7);
}

TEST(Extensions, OfVectorsAndColours)
{
    // The angle has a sign, so left and right of the same direction give -90 and 90 where an
    // unsigned angle would give 90 twice.
    EXPECT_FLOAT_EQ(VectorExtensions::AngleWith(Vector3::Left, Vector3::Forward), -90);
    EXPECT_FLOAT_EQ(VectorExtensions::AngleWith(Vector3::Right, Vector3::Forward), 90);
    EXPECT_FLOAT_EQ(VectorExtensions::AngleWith(Vector3::Forward, Vector3::Forward), 0);
    // The length of the second vector does not matter: the dot product 6 over the squared length
    // 4, times (0, 0, 2), gives (0, 0, 3). The rejection is what remains, (1, 2, 0), so the two
    // add up to the input.
    EXPECT_EQ(VectorExtensions::Rej(Vector3{1, 2, 3}, Vector3{0, 0, 2}), (Vector3{1, 2, 0}));
    EXPECT_EQ(VectorExtensions::Proj(Vector3{1, 2, 3}, Vector3{0, 0, 2}), (Vector3{0, 0, 3}));
    EXPECT_EQ(VectorExtensions::Perp(Vector2{1, 0}), (Vector2{0, 1}));
    // The margin of 0.5 widens the 2 by 1 rectangle on all sides, to -0.5..2.5 and -0.5..1.5. The
    // corners start at the smallest x and y and go along y first; a caller that draws them relies
    // on this order.
    EXPECT_THAT(RectExtensions::Vertices(Rect{0, 0, 2, 1}, 0.5f),
                ElementsAre(Vector3{-0.5f, -0.5f, 0}, Vector3{-0.5f, 1.5f, 0}, Vector3{2.5f, 1.5f, 0},
                            Vector3{2.5f, -0.5f, 0}));
    // The extra brackets are needed because the preprocessor would split the macro's arguments at
    // the commas inside the braces.
    EXPECT_EQ((HSV{0, 1, 1}.ToRGB()), (Color{1, 0, 0, 1}));
    const Rect unit{0, 0, 1, 1};
    EXPECT_TRUE(RectExtensions::Intersects(unit, Rect{1, 1, 1, 1})) << "a shared corner";
    EXPECT_FALSE(RectExtensions::Intersects(unit, std::vector<Rect>{}));
    // Each of the two misses along one axis: the first starts at x = 2, the second ends at y = -2,
    // while the unit square covers 0 to 1. One hit in the list is enough, as the next line shows.
    EXPECT_FALSE(RectExtensions::Intersects(unit, std::vector<Rect>{{2, 0, 1, 1}, {0, -3, 1, 1}}));
    EXPECT_TRUE(RectExtensions::Intersects(unit, std::vector<Rect>{{2, 0, 1, 1}, {0.5f, 0.5f, 3, 3}}));
    EXPECT_EQ((HSV{0.5f, 1, 1}.ToRGB()), (Color{0, 1, 1, 1}));
    // A hue of 1 comes full circle to red, the same as 0.
    EXPECT_EQ((HSV{1, 1, 1}.ToRGB()), (Color{1, 0, 0, 1}));
    // Without saturation the hue has no effect and the value 0.4 fills all three channels. The
    // fourth component does not reach the colour, whose alpha is 1.
    EXPECT_EQ((HSV{0.5f, 0, 0.4f, 0.2f}.ToRGB()), (Color{0.4f, 0.4f, 0.4f, 1}));
}

TEST_F(SceneHelpers, SearchAndMoveObjects)
{
    const auto mall = SceneObject::Create("Mall");
    const auto shop = SceneObject::Create("Shop", mall->GetTransform());
    // Two objects share the name "Door", one below Shop and one directly below Mall, so the
    // searches show which of them they reach.
    const auto deep = SceneObject::Create("Door", shop->GetTransform());
    const auto near = SceneObject::Create("Door", mall->GetTransform());
    // The search goes down into Shop before it looks at the next child, so the deeper door wins
    // over the nearer. The starting object itself is no match, as the next line shows.
    EXPECT_EQ(StagepieceExtensions::FindChild(mall, "Door"), deep);
    EXPECT_FALSE(StagepieceExtensions::FindChild(mall, "Mall"));
    // Looks at direct children and ignores case, so it finds the near door and not the one inside
    // Shop.
    EXPECT_THAT(StagepieceExtensions::GetChildrenWithName(mall, "door"), ElementsAre(near));
    EXPECT_EQ(StagepieceExtensions::ToStringParentHierarchy(deep), "Mall > Shop > Door");
    TransformExtensions::SortAlphabetically(mall->GetTransform());
    EXPECT_THAT(StagepieceExtensions::Children(mall), ElementsAre(near, shop));

    // The 2 picks the third point, (5, 6, 7). SetLocalPosition then changes the axes it is given,
    // X and Z, and the 6 of that point stays as Y.
    TransformExtensions::PlaceOnPath(near->GetTransform(), {{0, 0, 0}, {1, 0, 0}, {5, 6, 7}}, 2);
    TransformExtensions::SetLocalPosition(near->GetTransform(), {.X = 1, .Z = 3});
    EXPECT_EQ(near->GetTransform()->LocalPosition(), (Vector3{1, 6, 3}));
}

TEST_F(SceneHelpers, PoolsHandBackWhatTheyKept)
{
    AddResource("Sign.xml", "<Object/>");
    const auto pool = newframework::SpawnPool::Instance();
    const auto parent = SceneObject::Create("Parent");
    // Set before the second spawn, which has to bring the object back active and on the layer of
    // its new parent.
    parent->SetLayer(Layers::UI);
    const auto sign = pool->Spawn("sign", {}, "Sign");
    pool->DeSpawn(sign, true);
    EXPECT_FALSE(sign->IsActiveSelf());
    EXPECT_EQ(pool->Spawn("sign", parent->GetTransform(), "Sign"), sign);
    EXPECT_TRUE(sign->IsActiveInHierarchy() && sign->Layer() == Layers::UI);
    // The one kept object is in use again, so the pool has to make another.
    EXPECT_NE(pool->Spawn("sign", {}, "Sign"), sign);

    const auto components = New<ComponentPool<Component>>(0);
    const auto taken = components->Take();
    // The component goes back after half a second; without the run of one second that follows,
    // Take could not hand out the same one.
    components->Recycle(taken, 0.5f);
    RunSeconds(1);
    EXPECT_EQ(components->Take(), taken);

    // Nothing has placed a Lonely in the scene, so this first call makes a temporary object for
    // it, named "_" and the type name, and runs Init once.
    EXPECT_EQ(Lonely::Instance()->Inits, 1);
    EXPECT_TRUE(Lonely::IsTemporaryInstance());
    EXPECT_EQ(Scene::Find("_" + TypeName(typeid(Lonely))), Lonely::Instance()->GetObject());
    // While an instance lives, adding a second component of the type gives null.
    EXPECT_FALSE(parent->AddComponent<Lonely>());
    // Initialised once in a run: the one that replaces a destroyed instance is not initialised again.
    DestroyNow(Lonely::Instance()->GetObject());
    EXPECT_EQ(Lonely::Instance()->Inits, 0);
    EXPECT_TRUE(Lonely::IsInitialized());

    // A singleton the scene already holds is the one handed out, and no temporary one is made.
    const auto placed = parent->AddComponent<Placed>();
    EXPECT_EQ(Placed::Instance(), placed);
    // OnCreate does nothing in this type, so this one Init comes from the call to Instance()
    // above.
    EXPECT_EQ(placed->Inits, 1);
    EXPECT_FALSE(Placed::IsTemporaryInstance());
}

TEST_F(SceneHelpers, ALabelCountsToItsAmount)
{
    const auto label = SceneObject::Create("Coins")->AddComponent<Ui::Label>();
    // The count starts from the number the label shows, here 100.
    label->SetText("100");
    bool finished = false;
    RunFrames();
    label->StartRoutine(TextHelpers::UpdateTextValueTo(label, 250'000, [&] { finished = true; }, 1));
    RunSeconds(0.5);
    // Half of one second leads to about 100 + 249900 / 2 = 125050; the tolerance allows for the
    // length of frames. The text must still be plain digits at this point, because "125K+" would
    // read as 125. It is shortened at the end of the count.
    EXPECT_NEAR(std::stoi(label->Text()), 125'000, 10'000);
    EXPECT_TRUE(RunUntil([&] { return finished; }, 1));
    EXPECT_EQ(label->Text(), "250K+");

    // "250K+" stands for the least it can mean, so counting to that ends at once, without a word of it.
    finished = false;
    label->StartRoutine(TextHelpers::UpdateTextValueTo(label, 100'000, [&] { finished = true; }, 1));
    // Longer than the one second a count would take, so a count that had started would have set
    // the flag by now.
    RunSeconds(1.5);
    EXPECT_FALSE(finished);
    EXPECT_EQ(label->Text(), "250K+");
}
