/*
 * Checks the engine's extension helpers by running them on small literal inputs and comparing the
 * exact results. The scene tests run on the FoundationTest fixture, reached through an alias, and
 * build their own objects; the list, value and stream tests need no fixture. Many blocks are
 * sequences: a transform, counter, stream position or map left by one statement is the input of
 * the next, so reordering lines changes the expected numbers. The small types at the top stand for
 * cases the helpers must tell apart: an interface beside a component, a component without it, and
 * objects with and without a disposal count.
 */
#include "device/Desktop.h"
#include "device/Device.h"
#include "engine/Application.h"
#include "engine/render/Mesh.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/diagnostics/ExceptionExtensions.h"
#include "foundation/extensions/CollectionExtensions.h"
#include "foundation/extensions/ImageExtensions.h"
#include "foundation/extensions/LinqExtensions.h"
#include "foundation/extensions/MaybeMonad.h"
#include "foundation/extensions/MotionExtensions.h"
#include "foundation/extensions/StagepieceExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/extensions/ValueExtensions.h"
#include "foundation/io/ApplicationUtils.h"
#include "foundation/io/FileExtensions.h"
#include "foundation/io/KeepOpenStream.h"
#include "foundation/io/LimitedStream.h"
#include "foundation/zip/ZipFileFactory.h"
#include "foundation/zip/rarededoziri/ZipFile.h"
#include "kits/canvas/Image.h"
#include "kits/paths/PathFollower.h"
#include "kits/widgets/RectTransform.h"
#include "runtime/Log.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

using namespace VantorExtensions;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Deliberately not derived from Component, so a lookup by this type has to test each component for
// a second base class instead of matching its component type.
struct Openable {
    virtual ~Openable() = default;
    virtual int Doors() const = 0;
};

struct Cupboard : Component, Openable {
    int Doors() const override { return 2; }
};

struct Shelf : Component {};

// Shares only the Object base with Lid, which makes it the wrong-typed element in the cast checks.
struct Plain : Object {};

// Counts disposals rather than keeping a flag, so disposing twice shows up as a wrong number
// instead of passing unseen.
struct Lid : Object {
    void Dispose() { ++Disposed; }
    int Disposed = 0;
};

using SceneExtensions = FoundationTest;

}

TEST_F(SceneExtensions, TransformMembersChangeOnlyWhatTheyName)
{
    using namespace TransformExtensions;
    const auto box = SceneObject::Create("Box")->GetTransform();
    // One row per helper, holding the full pose expected afterwards. Position, scale and rotation
    // are all compared, so a helper that also disturbs a part it should leave alone fails. Change
    // is a plain function pointer, so the lambdas in the table cannot capture anything.
    struct Case {
        const char* Name;
        void (*Change)(Target);
        Vector3 Position, Scale, Euler;
    };
    // Rows start from position (5, 6, 7), scale (1, 2, 3) and Euler angles (30, 0, 0). ScaleByXY
    // with 2 and 3 multiplies, giving (2, 6, 3), while ScaleByXYZ with 2 assigns (2, 2, 2).
    // SetRotationY replaces the whole rotation, so the 30 degrees about X are lost. FlipPostive
    // brings the Z scale back from -3 to 3.
    const Case cases[] = {
        {"SetLocalPositionXZ", [](Target t) { SetLocalPositionXZ(t, 1, 3); }, {1, 6, 3}, {1, 2, 3}, {30, 0, 0}},
        {"SetPositionY", [](Target t) { SetPositionY(t, 9); }, {5, 9, 7}, {1, 2, 3}, {30, 0, 0}},
        {"TranslateXYZ", [](Target t) { TranslateXYZ(t, 1, 1, 1); }, {6, 7, 8}, {1, 2, 3}, {30, 0, 0}},
        {"ScaleByXY", [](Target t) { ScaleByXY(t, 2, 3); }, {5, 6, 7}, {2, 6, 3}, {30, 0, 0}},
        {"ScaleByYZ one factor", [](Target t) { ScaleByYZ(t, 2); }, {5, 6, 7}, {1, 4, 6}, {30, 0, 0}},
        {"ScaleByXYZ sets", [](Target t) { ScaleByXYZ(t, 2); }, {5, 6, 7}, {2, 2, 2}, {30, 0, 0}},
        {"FlipXYZ", [](Target t) { FlipXYZ(t); }, {5, 6, 7}, {-1, -2, -3}, {30, 0, 0}},
        {"FlipZ then positive", [](Target t) { FlipZ(t), FlipPostive(t); }, {5, 6, 7}, {1, 2, 3}, {30, 0, 0}},
        {"SetRotationY", [](Target t) { SetRotationY(t, 90); }, {5, 6, 7}, {1, 2, 3}, {0, 90, 0}},
        {"SetScaleXYZ", [](Target t) { SetScaleXYZ(t, 4, 5, 6); }, {5, 6, 7}, {4, 5, 6}, {30, 0, 0}},
        {"ResetLocal", [](Target t) { ResetLocal(t); }, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The same transform serves each row, so the pose is restored first; otherwise one row's
        // change would leak into the next one's expectation.
        box->SetLocalPose({5, 6, 7}, Quaternion::Euler(30, 0, 0), {1, 2, 3});
        c.Change(box);
        EXPECT_EQ(box->LocalPosition(), c.Position) << c.Name;
        EXPECT_EQ(box->LocalScale(), c.Scale) << c.Name;
        EXPECT_EQ(box->LocalEulerAngles(), c.Euler) << c.Name;
    }
}

// The object tree is shared by the whole sequence: corner is switched off midway and stays off,
// and components added along the way remain for the later checks.
TEST_F(SceneExtensions, InterfacesAndComponentsAreFoundOnTheTree)
{
    using namespace StagepieceExtensions;
    const auto room = SceneObject::Create("Room");
    const auto corner = SceneObject::Create("Corner", room->GetTransform());
    const auto cupboard = corner->AddComponent<Cupboard>();
    corner->AddComponent<Shelf>();

    // Without InChildren the search covers the object itself only, and the Cupboard sits one level
    // down.
    EXPECT_FALSE(GetInterface<Openable>(room));
    EXPECT_EQ(GetInterfaceInChildren<Openable>(room), cupboard);
    EXPECT_THAT(GetInterfacesInChildren<Openable>(room), ElementsAre(cupboard));
    // Once corner is inactive the two searches part ways: the one returning a single match skips
    // it, while the one returning a list still includes it.
    corner->SetActive(false);
    EXPECT_FALSE(GetInterfaceInChildren<Openable>(room));
    EXPECT_THAT(GetInterfacesInChildren<Openable>(room), ElementsAre(cupboard));

    // corner does hold a Shelf, yet asking for a component class through the interface lookup
    // gives an empty list rather than that Shelf.
    EXPECT_TRUE(GetInterfaces<Shelf>(corner).empty());

    EXPECT_TRUE(HasComponent<Shelf>(corner));
    EXPECT_FALSE(HasRigidbody(corner));
    EXPECT_FALSE(HasCharacterController(corner));
    // A PathFollower is enough for HasCharacterController to answer true, though it gives the same
    // object no rigidbody check of its own here.
    corner->AddComponent<PathFollower>();
    EXPECT_TRUE(HasCharacterController(corner));
    // DefaultComponent hands back the component already present on corner; on room, which has
    // none, it still returns a usable one instead of null.
    EXPECT_EQ(DefaultComponent<Shelf>(corner), corner->GetComponent<Shelf>());
    EXPECT_TRUE(DefaultComponent<Shelf>(room));
    EXPECT_EQ(FindTransform(room, "Corner"), corner->GetTransform());
    // True because corner was switched off above. A null object counts the same way, so callers
    // need no separate null check first.
    EXPECT_TRUE(IsNullOrInactive(corner));
    EXPECT_TRUE(IsNullOrInactive(nullptr));
    // This lookup also reaches into the inactive corner, unlike GetInterfaceInChildren.
    EXPECT_EQ(TransformExtensions::GetComponentInAllChildren<Cupboard>(room->GetTransform()), cupboard);
}

// The last argument decides whether a failed lookup is logged. The result is null either way, so
// three failing calls leave just two error entries. The message gives the type without its
// namespace: Ui::RectTransform is reported as RectTransform.
TEST_F(SceneExtensions, AMissingComponentIsToldByTheTypesOwnName)
{
    using namespace StagepieceExtensions;
    const auto room = SceneObject::Create("Room");
    const auto corner = SceneObject::Create("Corner", room->GetTransform());
    std::vector<std::string> errors;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Error)
            errors.push_back(entry.Text);
    });
    EXPECT_FALSE(GetComponentOnObject<Shelf>(corner, false));
    EXPECT_FALSE(GetComponentOnObject<Shelf>(corner, true));
    EXPECT_FALSE(GetComponentOnObjectOrParent<Ui::RectTransform>(corner, true));
    EXPECT_THAT(errors, ElementsAre("Unable to find component 'Shelf' on object 'Corner'",
                                    "Unable to find component 'RectTransform' on object (or parent) 'Corner'"));
}

TEST_F(SceneExtensions, TheNearestPiecesAndAPathsPointsAreFoundAsLaidDown)
{
    using namespace TransformExtensions;
    // Makes a piece without a parent, so its world position is exactly the one given.
    const auto at = [](Vector3 place) {
        const auto transform = SceneObject::Create("Piece")->GetTransform();
        transform->SetPosition(place);
        return transform;
    };
    const auto here = at({0, 0, 0});
    const auto east = at({2, 0, 0});
    const auto west = at({-2, 0, 0});
    const auto far = at({0, 0, 9});
    // With no candidates the answer is null, not an exception.
    EXPECT_FALSE(FindClosest(here, {}));
    EXPECT_EQ(FindClosest(here, {far, east, west}), east) << "the earlier of two as near";
    // Both far and the last piece are 9 units away, so here too the earlier candidate wins the
    // tie.
    EXPECT_EQ(FindFurthest(here, {east, far, at({0, 9, 0})}), far);

    // Before its first point the curve leans on the second, so the middle of two points lies short of halfway.
    for (const auto& [fraction, x] :
         {std::pair{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 7.0f}, {1.0f, 16.0f}, {3.0f, 16.0f}}) {
        // Moves the transform itself, so here ends the loop at x = 16. Fractions outside 0 to 1
        // are held to the ends: -1 gives 0 and 3 gives 16. A path needs at least two points; a
        // single one is rejected with ArgumentError.
        PlaceOnPath(here, {{0, 0, 0}, {16, 0, 0}}, fraction);
        EXPECT_FLOAT_EQ(here->Position().X, x) << fraction;
    }
    EXPECT_THROW(PlaceOnPath(here, {{1, 1, 1}}, 0), ArgumentError);

    // A tagged object without the component still has its place in the list.
    east->SetParent(here, false);
    east->GetObject()->Tag = "Stock";
    east->GetObject()->AddComponent<Shelf>();
    // Hanging west under east rather than under here makes the tag search prove that it goes below
    // the direct children.
    west->SetParent(east, false);
    west->GetObject()->Tag = "Stock";
    const auto found = StagepieceExtensions::GetComponentsInChildrenWithTag<Shelf>(here->GetObject(), "Stock");
    // An assertion that stops the test, because the next line indexes both elements. Slot 0 is
    // east with its Shelf; slot 1 is null for west, so callers must check each element.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0] && !found[1]);
}

// Unknown layer names are passed over without failing and without touching other bits. Removing
// "No such layer" and "UI" from a mask of layer 31 and UI leaves layer 31 alone, whichever order
// the names come in.
TEST_F(SceneExtensions, MasksChangeOnlyByTheLayersThatExist)
{
    using namespace LayerMaskExtensions;
    const LayerMask last = LayerMask::Of(31);
    EXPECT_EQ(AddToMask(LayerMask{}, {"UI", "No such layer"}), LayerMask::Of(Layers::UI));
    EXPECT_EQ(RemoveFromMask(last | LayerMask::Of(Layers::UI), {"No such layer", "UI"}), last);

    const auto sign = SceneObject::Create("Sign");
    sign->SetLayer(31);
    EXPECT_TRUE(IsInLayerMask(sign, last));
    EXPECT_FALSE(IsInLayerMask(sign, AddToMask(LayerMask{}, {"Default"})));
}

TEST_F(SceneExtensions, RectanglesStayWhereTheyAreOnTheScreen)
{
    const auto object = SceneObject::Create("Frame");
    const auto image = object->AddComponent<Canvas::Image>();
    // Fetched only after the Image is added: a freshly created object has no RectTransform, and
    // adding the Image brings one along.
    const auto rect = object->GetComponent<Ui::RectTransform>();
    rect->SetSize({100, 40});
    rect->SetPivot({0.5f, 0.5f});
    // Moving the pivot must not move the picture, so the position makes up for it. Going from the
    // centre to the corner of a 100 by 40 rectangle shifts the position by -0.5 * 100 = -50 and
    // -0.5 * 40 = -20. A null rectangle is accepted and ignored.
    RectTransformExtension::SetPivot(rect, {0, 0});
    EXPECT_EQ(object->GetTransform()->LocalPosition(), (Vector3{-50, -20, 0}));
    RectTransformExtension::SetPivot(nullptr, {0, 0});

    image->SetSpriteName("gem");
    ImageExtensions::SetNativeSize(*image, ImageAnchor::NONE, 100);
    // Copied before the next call, which resizes this same rectangle. HEIGHT then fixes Y at 100
    // and scales X by 100 / natural.Y, keeping the proportions.
    const Vector2 natural = rect->Size();
    ImageExtensions::SetNativeSize(*image, ImageAnchor::HEIGHT, 100);
    EXPECT_FLOAT_EQ(rect->Size().Y, 100);
    EXPECT_FLOAT_EQ(rect->Size().X, natural.X * 100 / natural.Y);
}

TEST(Extensions, LazyStepsRunElementByElement)
{
    using namespace LINQEnumerableExtensions;
    std::vector rows{1, 2, 3, 4};
    std::vector<std::string> seen;
    // Building the chain runs nothing. Each element later passes through both steps before the
    // next one is drawn, which gives a1, b1, a2, b2 rather than all the a entries first.
    auto chain = Do<int>(Do<int>(Lazy(rows), [&](int row) { seen.push_back(fmt::format("a{}", row)); }),
                         [&](int row) { seen.push_back(fmt::format("b{}", row)); });
    EXPECT_TRUE(seen.empty());
    // TakeUntil has to draw 3 to recognise it, so 3 leaves a3 and b3 in the log although it is not
    // in the result. Element 4 is never drawn.
    EXPECT_THAT(TakeUntil(chain, [](int row) { return row == 3; }).ToList(), ElementsAre(1, 2));
    EXPECT_NO_THROW(Do<int>(Lazy(rows), nullptr));
    EXPECT_THAT(seen, ElementsAre("a1", "b1", "a2", "b2", "a3", "b3"));

    int repeats = 0;
    // For each element the action runs first and is repeated while the condition holds. The first
    // run makes the count odd, so it repeats; the second makes it even, so it moves on. Four
    // elements at two runs each give 8, and the elements themselves pass through unchanged.
    EXPECT_THAT(DoWhile<int>(
                    Lazy(rows), [&](int) { ++repeats; }, [&] { return repeats % 2 == 1; })
                    .ToList(),
                ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(repeats, 8);

    std::vector<std::string> names{"a", "b", "c"};
    // Pairing stops with the shorter sequence, so row 4 has no partner and is dropped.
    EXPECT_THAT(
        Combine(Lazy(rows), Lazy(names), [](int n, const std::string& s) { return s + std::to_string(n); }).ToList(),
        ElementsAre("a1", "b2", "c3"));
    // Elements are compared by key and the first of each key is kept: 1 stands for the odd numbers
    // and 2 for the even ones.
    EXPECT_THAT(Distinct(Lazy(rows), [](int n) { return n % 2; }).ToList(), ElementsAre(1, 2));
    EXPECT_THAT(FromEnumerator(rows.begin() + 2, rows.end()).ToList(), ElementsAre(3, 4));

    int made = 0;
    // A null result ends the sequence and is not part of it: the third call returns null, leaving
    // two elements.
    EXPECT_THAT(Generate<Ptr<int>>([&] { return ++made < 3 ? New<int>(made) : Ptr<int>(); }).ToList(),
                testing::SizeIs(2));

    auto lid = New<Lid>();
    {
        // Yields the object once and disposes it when the next pull finds the end. Leaving the
        // scope afterwards must not dispose it again, hence the unchanged count below.
        auto once = UseLINQDisposible(lid);
        EXPECT_EQ(once.Pull(), lid);
        EXPECT_EQ(lid->Disposed, 0);
        EXPECT_FALSE(once.Pull());
        EXPECT_EQ(lid->Disposed, 1);
    }
    EXPECT_EQ(lid->Disposed, 1);
    {
        // Abandoned after one pull, so the end is never reached; destroying the sequence does the
        // disposal instead and the count goes from 1 to 2.
        UseLINQDisposible(lid).Pull();
    }
    EXPECT_EQ(lid->Disposed, 2);

    // Each entry pairs a call with the parameter name that the error message must consist of.
    for (const auto& [call, name] : std::vector<std::pair<std::function<void()>, std::string>>{
             {[&] { Do<int>(Lazy(rows), nullptr).Pull(); }, "action"},
             {[&] { DoWhile<int>(Lazy(rows), nullptr, [] { return false; }).Pull(); }, "action"},
             {[&] { Generate<Ptr<int>>(nullptr).Pull(); }, "generator"}}) {
        // Made, a step checks nothing; its first element is where it fails.
        try {
            call();
            ADD_FAILURE() << name;
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.Message(), name);
        }
    }
}

TEST(Extensions, OfListsAndDictionaries)
{
    using namespace CollectionExtensions;
    std::vector list{5, 1, 4, 2};
    // Edits the list in place and keeps what matches, so 1 goes. ButFirst and ButLast return new
    // sequences and leave the list as it was.
    RemoveAllBut(list, [](int n) { return n > 1; });
    EXPECT_THAT(list, ElementsAre(5, 4, 2));
    EXPECT_THAT(ButFirst(list), ElementsAre(4, 2));
    EXPECT_THAT(ButLast(list), ElementsAre(5, 4));
    EXPECT_EQ(ListToString(&list), "[5, 4, 2]");
    EXPECT_EQ(ListToString<std::vector<int>>(nullptr), "null");
    // NaN compares false with everything, so a plain less-than gives no valid order; this sort
    // places it ahead of the numbers.
    EXPECT_THAT(IEnumerableExtensions::LinqlessOrderBy(std::vector{2.0f, NAN, 1.0f}, std::identity())[0],
                testing::IsNan());
    EXPECT_THAT(IEnumerableExtensions::LinqlessOrderByDescending(list, std::identity()), ElementsAre(5, 4, 2));
    // The keys are 1, 1, 1 and 0, so 3 survives as the first odd number and 4 as the only even
    // one.
    EXPECT_THAT(ListExtensions::RemoveDuplicates(std::vector{3, 5, 7, 4}, [](int n) { return n % 2; }),
                ElementsAre(3, 4));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty<std::vector<int>>(nullptr));

    std::map<std::string, int> stock{{"tee", 1}};
    EXPECT_FALSE(DictionaryExtensions::AddIfNotExists(stock, "tee", 9));
    EXPECT_TRUE(DictionaryExtensions::AddIfNotExists(stock, "hat", 2));
    DictionaryExtensions::AddOrReplace(stock, "tee", 3);
    stock.emplace("cap", 6);
    EXPECT_EQ(Pop(stock, std::string("cap")), 6);
    EXPECT_THROW(Pop(stock, std::string("cap")), KeyError);
    // Not all or nothing: "bag" is stored before the existing "hat" raises KeyError, and it stays.
    // "hat" keeps its value 2, as the comparison below shows.
    EXPECT_THROW(
        DictionaryExtensions::AddRange(stock, std::vector<std::pair<std::string, int>>{{"bag", 4}, {"hat", 5}}),
        KeyError);
    EXPECT_EQ(stock, (std::map<std::string, int>{{"bag", 4}, {"hat", 2}, {"tee", 3}}));
    // Groups under each key instead of rejecting repeats: key 1 collects 1 and 3 in their original
    // order.
    EXPECT_THAT(DictionaryExtensions::ToDictionary(std::vector{1, 2, 3}, [](int n) { return n % 2; })[1],
                ElementsAre(1, 3));

    const std::vector<Ptr<Object>> things{New<Lid>(), nullptr};
    // Conversion keeps a null element, whereas FilterByType drops it. An element of the wrong type
    // makes the conversion throw CastError rather than being skipped.
    EXPECT_THAT(ArrayListExtensions::ToList<Lid>(things), testing::SizeIs(2));
    EXPECT_THAT(FilterByType<Lid>(things), testing::SizeIs(1));
    EXPECT_THROW(ArrayListExtensions::ToList<Lid>(std::vector<Ptr<Object>>{New<Plain>()}), CastError);

    ObservableList<int> shown;
    int changes = 0;
    const auto subscription = shown.Changed.Subscribe([&](const ListChange&) { ++changes; });
    ObservableCollectionExtensions::AddRange(shown, std::vector{1, 2, 1});
    // Takes out only the first match for each value, so one of the two 1s remains. Three additions
    // and one removal make 4 notifications; the absent 9 raises none.
    ObservableCollectionExtensions::RemoveRange(shown, std::vector{1, 9});
    EXPECT_EQ(changes, 4);
    EXPECT_THAT(shown.Items(), ElementsAre(2, 1));
}

TEST(Extensions, ValueTestsAndErrorReports)
{
    // The lower bound counts as inside and only the upper one is left out: with bounds 1 and 2,
    // the value 1 passes and 2 does not.
    EXPECT_TRUE(ComparableExtensions::IsBetweenExclusive(1, 1, 2));
    EXPECT_FALSE(ComparableExtensions::IsBetweenExclusive(2, 1, 2));
    EXPECT_TRUE(ComparableExtensions::IsBetweenInclusive(2, 1, 2));
    // A pair of zero and a null pointer counts as null; the same zero beside a real object does
    // not.
    EXPECT_TRUE(GenericExtensions::IsTNull(std::pair<int, Ptr<Lid>>()));
    EXPECT_FALSE(GenericExtensions::IsTNull(std::pair<int, Ptr<Lid>>(0, New<Lid>())));
    const Ptr<Object> lid = New<Lid>();
    EXPECT_TRUE(ObjectExtensions::IsA<Lid>(lid));
    EXPECT_TRUE(ObjectExtensions::IsNotA<Lid>(Ptr<Object>()));
    EXPECT_EQ(MaybeMonad::IfNotNull(lid.As<Lid>(), [](const Ptr<Lid>& found) { return found->Disposed + 1; }), 1);
    int calls = 0;
    const auto count = [&](const auto&) { return ++calls; };
    // The counter shows which callbacks ran. With a null input the fallback 7 comes back and
    // nothing is called; the next line calls count once. If and Unless give null when their test
    // goes against the value, and Do skips null, so the total stays at 1.
    EXPECT_EQ(MaybeMonad::Return(Ptr<Lid>(), count, 7), 7);
    EXPECT_EQ(MaybeMonad::Return(lid.As<Lid>(), count, [&] { return calls += 10; }), 1) << "the failure is not called";
    EXPECT_FALSE(MaybeMonad::If(lid, [](const auto&) { return false; }));
    EXPECT_FALSE(MaybeMonad::Unless(lid, [](const auto&) { return true; }));
    EXPECT_FALSE(MaybeMonad::Do(Ptr<Object>(), count));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ObjectExtensions::IsA<Lid>(Ptr<Object>()));
    // A wrong type gives null here, where ArrayListExtensions::ToList throws.
    EXPECT_FALSE(ObjectExtensions::As<Lid>(Ptr<Object>(New<Plain>())));

    std::exception_ptr error;
    try {
        try {
            throw FileError("disk full");
        } catch (const FileError&) {
            // Thrown while FileError is still being handled. Nothing passes the first error along
            // explicitly, so this nesting is what lets the report show "disk full" as the inner
            // exception. The error made further down, outside any handler, has no such section.
            throw StateError("save failed");
        }
    } catch (const StateError&) {
        error = std::current_exception();
    }
    const std::string report = ExceptionExtensions::ToLogString(error, std::source_location::current(), 42);
    EXPECT_THAT(report, HasSubstr("Exception Location:\r\n   Namespace: \r\n"));
    EXPECT_THAT(report, HasSubstr("   Message: save failed\r\n"));
    EXPECT_THAT(report, HasSubstr("   \r\nInner Exception Info:\r\n      Message: disk full\r\n"));
    EXPECT_THAT(report, HasSubstr("Additional Object Info\r\n   42\r\n"));
    EXPECT_THAT(report, HasSubstr("   Device Type: Desktop \r\n"));
    EXPECT_THAT(report, HasSubstr("   Device Memory: " + std::to_string(Device::MemoryMegabytes())));
    EXPECT_THROW(ExceptionExtensions::ToLogString(nullptr, std::source_location::current()), NullError);
    const std::string plain = ExceptionExtensions::ToLogString(std::make_exception_ptr(FileError("disk full")),
                                                               std::source_location::current());
    EXPECT_THAT(plain, testing::Not(HasSubstr("Inner Exception Info")));
    EXPECT_THAT(plain, testing::Not(HasSubstr("Additional Object Info")));
}

TEST_F(SceneExtensions, MotionAndMeshes)
{
    using namespace MovementExtensions;
    const auto walker = SceneObject::Create("Walker")->GetTransform();
    MoveTowards_NoPhysics(walker, {10, 0, 0}, 4);
    EXPECT_EQ(walker->Position(), (Vector3{4, 0, 0}));
    // Only 1 unit is left and the step allows 4, so the move ends on the target at 5 instead of
    // overshooting to 8.
    MoveTowards_NoPhysics(walker, {5, 0, 0}, 4);
    EXPECT_EQ(walker->Position(), (Vector3{5, 0, 0}));
    MoveTowardsInterpolate_NoPhysics(walker, {7, 0, 0}, 2);
    EXPECT_EQ(walker->Position(), (Vector3{7, 0, 0}));
    // The offset from (7, 0, 0) is (0, 3, 4), and the root of 9 + 16 is 5.
    EXPECT_FLOAT_EQ(MathExtensions::DistanceTo(walker->GetObject(), Vector3{7, 3, 4}), 5);

    MeshData data;
    data.Positions = {{1, 1, 1}, {0, 2, 0}};
    data.Normals = {{0, 1, 0}, {1, 0, 0}};
    const auto mesh = NewThing<Mesh>(data);
    // Multiplies positions axis by axis, so (1, 1, 1) becomes (2, 3, 4), and leaves normals at
    // their length. The bounds must follow the new positions: the highest Y goes from 2 to 6.
    MeshExtensions::Scale(mesh, Vector3{2, 3, 4});
    MeshExtensions::FlipNormals(mesh);
    EXPECT_THAT(mesh->Data().Positions, ElementsAre(Vector3{2, 3, 4}, Vector3{0, 6, 0}));
    EXPECT_THAT(mesh->Data().Normals, ElementsAre(Vector3{0, -1, 0}, Vector3{-1, 0, 0}));
    EXPECT_FLOAT_EQ(mesh->LocalBounds().Max().Y, 6);
    EXPECT_EQ(DateTimeExtensions::AddADay(DateTime(2026, 12, 31)), DateTime(2027, 1, 1));
}

TEST_F(SceneExtensions, FilesAreSavedAndLoadedWhole)
{
    using namespace FileExtensions;
    // Saving takes content, folder, file name, but loading takes file name, then folder. All are
    // strings, so a swapped pair would still compile. Folders that do not exist yet are created on
    // the way.
    SaveToPersistentDataPath("dress", "looks/today", "one.txt");
    EXPECT_EQ(LoadFromPeristantDataPath_AsString("one.txt", "looks/today"), "dress");
    SaveToPersistentDataPath(AsBytes("hat"), "", "two.bin");
    EXPECT_EQ(LoadFrom_AsBytes(Device::PersistentDataFolder() + "/two.bin"), ToBytes("hat"));

    SaveToPersistentDataPath("", "", "empty.txt");
    SaveTo("x", "");
    EXPECT_FALSE(File::Exists(Device::PersistentDataFolder() + "/empty.txt"));
    // A missing file gives nullopt, which callers can tell apart from a file that was read.
    EXPECT_EQ(LoadFromPeristantDataPath_AsString("missing.txt"), std::nullopt);
    EXPECT_EQ(LoadFromPeristantDataPath_AsBytes(""), std::nullopt);
    EXPECT_EQ(LoadFrom_AsString(""), std::nullopt);
}

TEST_F(SceneExtensions, UninstallingStartsNothingOnADesktopAndQuits)
{
    int handedOver = 0;
    // Counts anything handed to the desktop, so the zero below shows that no outside command was
    // started even with an application id set.
    const auto listening = Desktop::HandedOver().Subscribe([&](const std::vector<std::string>&) { ++handedOver; });
    Details->AndroidInfo.AppId = "org.example.boutique";
    Vessa::ApplicationUtils::Uninstall(Details);
    RunFrames(1);
    EXPECT_EQ(handedOver, 0);
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST(Streams, WindowsAndStreamsThatStayOpen)
{
    MemoryStream base(ToBytes("0123456789"));
    base.SetPosition(2);
    // The window begins where the base stream stands, at 2, and covers "23456". Its own positions
    // count from 0, so window position 4 is base position 6. Only Seek from Begin or Current moves
    // it; setting the position directly and writing are refused.
    Vessa::IO::LimitedStream window(base, 5);
    EXPECT_EQ(window.Length(), 5);
    EXPECT_EQ(window.Position(), 0);
    EXPECT_EQ(AsText(window.ReadBytes(3)), "234");
    EXPECT_EQ(window.Seek(-1, SeekOrigin::Current), 2);
    EXPECT_EQ(window.Seek(1, SeekOrigin::Begin), 1);
    EXPECT_EQ(AsText(window.ReadBytes(1)), "3");
    try {
        window.Seek(0, SeekOrigin::End);
        ADD_FAILURE();
    } catch (const NotSupportedError& error) {
        EXPECT_EQ(error.Message(), "SeekOrigin=End");
    }
    EXPECT_THROW(window.WriteByte(1), NotSupportedError);
    EXPECT_THROW(window.SetPosition(0), NotSupportedError);
    EXPECT_FALSE(window.CanWrite());
    // Handed on as a plain stream, as an archive hands out a stored entry, it seeks all the same.
    Stream& plain = window;
    ASSERT_TRUE(plain.CanSeek());
    EXPECT_EQ(plain.Seek(4, SeekOrigin::Begin), 4);
    EXPECT_EQ(AsText(plain.ReadBytes(1)), "6");
    {
        Vessa::IO::KeepOpenStream kept(window);
        // The wrapper shares the window's position, which stands at 5 after the last read; three
        // back is 2, where "4" lies.
        EXPECT_EQ(kept.Seek(-3, SeekOrigin::Current), 2);
        EXPECT_EQ(AsText(kept.ReadBytes(1)), "4");
    }

    {
        Vessa::IO::KeepOpenStream kept(base);
        kept.SetPosition(0);
        EXPECT_EQ(AsText(kept.ReadBytes(2)), "01");
        // Closes the wrapper only. The base stays readable and continues at 2, just after the
        // bytes read through the wrapper.
        kept.Close();
    }
    EXPECT_EQ(AsText(base.ReadBytes(2)), "23");
}

TEST(Streams, AnArchiveLeavesTheCallersStreamOpen)
{
    ZipWriter writer;
    writer.AddText("tiny", "0123456789");
    MemoryStream stream(writer.ToBytes());
    using namespace Vessa::IO::Compression;
    for (const InflateMethod method : {InflateMethod::ZLib, InflateMethod::RareDedoziri}) {
        // On the second pass the stream stands at 2 after the read below, so opening an archive
        // must not depend on the caller rewinding first.
        const auto archive = ZipFileFactory::Read(method, "given.zip", &stream);
        EXPECT_EQ(archive->Entries().at(0)->FileName(), "tiny");
        archive->Dispose();
        stream.SetPosition(0);
        EXPECT_EQ(stream.ReadBytes(2).size(), 2u);
    }
    const auto inflated = RareDedoziri::ZipFile::Read("given.zip", &stream);
    inflated->Dispose();
    // After disposal these accessors return null and record a fault naming the archive, rather
    // than throwing. The faults are expected in the order of the two calls.
    EXPECT_FALSE(inflated->ZipStream());
    EXPECT_FALSE(inflated->ZLibZipFile());
    EXPECT_THAT(Faults::Take(), ElementsAre(HasSubstr("ZipStream after disposed given.zip"),
                                            HasSubstr("ZLibZipFile after disposed given.zip")));
}

// Parts are split at the dots and read as whole numbers, so "2.46" gives 46 and not 4 and 6. Short
// versions are filled with zeros up to three parts, "7" becoming 7, 0, 0, while a fourth part is
// kept. The unreadable "x" holds its place as 0.
TEST(ApplicationVersionTest, HasAtLeastThreeNumbersAndNoNumberCountsAsZero)
{
    const std::vector<std::pair<std::string, std::vector<int>>> cases{
        {"", {0, 0, 0}},           {"1.2", {1, 2, 0}},       {"2.46", {2, 46, 0}},
        {"2.x.7.1", {2, 0, 7, 1}}, {"3.10.25", {3, 10, 25}}, {"7", {7, 0, 0}},
    };
    for (const auto& [text, numbers] : cases)
        EXPECT_EQ(Vessa::ApplicationDetails::GetApplicationVersion(text), numbers) << text;
}
