/*
 * Binds model properties to display objects and checks each value written, in order. The registry
 * finds a way to write by the target's type and a name, the set describes the bindings, and the
 * context supplies the model they read from. Described bindings start on Apply, or when a delayed
 * block gets its context. Displays keep all texts they are given, so a missing, repeated or late
 * update shows up in the list.
 */
#include "kits/binding/BindingSet.h"
#include "kits/binding/TargetBindingRegistry.h"
#include "kits/binding/ViewModelBase.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

struct Player : Object, Observable {
    Property<int> Level{this, "Level", 1};
};

// Service announces nothing itself, so a path through it notices a new Data only when the whole
// Account is replaced.
struct Service {
    Ptr<Player> Data = New<Player>();
};

struct Model : ViewModelBase {
    Property<Ptr<Service>> Account{this, "Account", New<Service>()};
    Property<OptionalText> Name{this, "Name"};
    Property<int> Page{this, "Page"};
    Property<int> Color2{this, "Color2"};
    // The value is worked out from Page at each read, but its listeners hear of a change through
    // Notify.
    ComputedProperty<int> NextPage{this, "NextPage", [this] { return Page + 1; }};
    ObservableList<Ptr<Player>> Friends;
    int Plain = 0;
};

struct Display : Object {
    std::vector<std::string> Shown;
    bool IsOn = false;
    int Width = 0;
    Signal<int> Edited;
};

struct WideDisplay : Display {};

struct Dial final : ConvertingTargetBinding {
    explicit Dial(const Handle<Display>& display) : ConvertingTargetBinding(display, TypeOf<int>()) {}
    BindingMode DefaultMode() const override { return BindingMode::TwoWay; }
    void SubscribeToEvents() override
    {
        Target<Display>()->Edited.Add(this, [this](int value) { Report(value); });
    }
    void Write(const Value& value) override
    {
        Target<Display>()->Shown.push_back(value.ToString());
        // A widget often raises its change signal when code sets it, and this imitates that. If
        // the echo were let through, the model would end up with -1.
        Target<Display>()->Edited.Raise(-1);
    }
};

struct Describing final : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override
    {
        // One text makes the conversion fail, for the sake of the fallback. Converted values wear
        // angle brackets, so a fallback, written as it is, can be told from them.
        if (value == Value("bad"))
            throw FormatError("Cannot convert");
        return value.IsNone() ? "absent" : "<" + value.ToString() + ">";
    }
};

class BindingTest : public testing::Test {
protected:
    BindingTest()
    {
        // The setter for the derived type goes in before the one for its base under the same name,
        // so the choice has to rest on the type and not on the latest entry.
        registry->AddSetter<WideDisplay, std::string>(
            "text", [](Display& to, const std::string& text) { to.Shown.push_back("wide " + text); });
        registry->AddSetter<Display, std::string>(
            "text", [](Display& to, const std::string& text) { to.Shown.push_back(text); });
        registry->AddSetter<Display, bool>("active", [](Display& to, bool on) { to.IsOn = on; });
        registry->Add<Display>("value", [](const Handle<Display>& to) { return New<Dial>(to); });
        registry->SetDefaultName<Display>("text");
        ServiceContainer::Register<TargetBindingRegistry>(registry);
        context.SetDataContext(model);
    }
    // The container is shared by the whole process, so the registry must be taken out before the
    // next test.
    ~BindingTest() override { ServiceContainer::Clear(); }

    Ptr<TargetBindingRegistry> registry = New<TargetBindingRegistry>();
    Ptr<Model> model = New<Model>();
    Ptr<Display> display = New<Display>();
    BindingContext context;
    // The set is built on the context, so it has to be declared after it.
    BindingSet<Model> set{context};
    Describing describing;
};

}

DESCRIBE(Model)
{
    // Describing the field lets a binding find it by its name as text.
    FIELDS(Color2);
}

DESCRIBE(Display)
{
    FIELDS(Width);
}

DESCRIBE(WideDisplay)
{
    // Without the base, Width could not be found on a WideDisplay.
    Base<Display>();
}

TEST_F(BindingTest, APathIsWalkedAgainWhenALinkChanges)
{
    set.Text(display, &Model::Account, &Service::Data, &Player::Level)
        .WithConversion(describing)
        .WithFallback("nobody");
    set.Apply();
    // Holding the old player keeps it alive after its account is gone, so that a change to it can
    // show whether the binding still listens.
    const auto first = model->Account->Data;
    first->Level = 2;
    first->Level = 2;
    model->Account = nullptr;
    first->Level = 3;
    model->Account = New<Service>();
    model->Account->Data->Level = 7;

    // Setting 2 twice writes twice, as equal values are not filtered. The null account breaks the
    // path and gives the bare fallback, level 3 on the old player gives nothing, and the new
    // account starts again at 1.
    EXPECT_THAT(display->Shown, ElementsAre("<1>", "<2>", "<2>", "nobody", "<1>", "<7>"));
    EXPECT_TRUE(first->PropertyChanged.IsEmpty());
}

TEST_F(BindingTest, AnAbsentValueIsConvertedAndAFailingConverterGivesTheFallback)
{
    set.Text(display, &Model::Name).WithConversion(describing).WithFallback("?");
    set.Apply();
    model->Name = "bad";

    // A path that reaches an empty value still goes through the converter, unlike a broken path.
    // The fallback comes in when the converter throws, and that is noted as one fault.
    EXPECT_THAT(display->Shown, ElementsAre("absent", "?"));
    EXPECT_EQ(Faults::Take().size(), 1u);
}

TEST_F(BindingTest, ListsTextsAndNamesAreLinks)
{
    const auto count = New<Display>(), second = New<Display>(), length = New<Display>(), named = New<Display>(),
               announced = New<Display>();
    set.Text(count, &Model::Friends, ItemCount());
    set.Text(second, &Model::Friends, ItemAt{1}, &Player::Level).WithFallback("-");
    set.Text(length, &Model::Name, TextLength());
    set.Text(named, MemberNamed{"Color" + std::to_string(2)});
    set.Text(announced, Announced{"Plain", &Model::Plain});
    set.Format(display, "{0}/{1}", &Model::NextPage, set.Path(&Model::Friends, ItemCount()));
    set.Apply();

    // AddRange reports its two items as one change. Index 1 is null at first and gives the
    // fallback; the insertion at 0 then moves the player there, and its level 1 appears.
    model->Friends.AddRange({New<Player>(), nullptr});
    model->Friends.Insert(0, nullptr);
    model->Name = "café";
    model->Color2 = 5;
    model->Plain = 9;
    // Plain is an ordinary member, so assigning it is silent and the binding reads it again only
    // when its name is announced.
    model->RaisePropertyChanged("Plain");
    model->Page = 3;
    model->NextPage.Notify();

    EXPECT_THAT(count->Shown, ElementsAre("0", "2", "3"));
    EXPECT_THAT(second->Shown, ElementsAre("-", "-", "1"));
    // The length counts characters: "café" has 4, though it takes five bytes in UTF-8.
    EXPECT_THAT(length->Shown, ElementsAre("", "4"));
    EXPECT_THAT(named->Shown, ElementsAre("0", "5"));
    EXPECT_THAT(announced->Shown, ElementsAre("0", "9"));
    EXPECT_THAT(display->Shown, ElementsAre("1/0", "1/2", "1/3", "4/3"));
}

TEST_F(BindingTest, TwoWayBindingsDoNotEcho)
{
    set.Amount(display, &Model::Page);
    set.Apply();
    model->Page = 4;
    EXPECT_EQ(model->Page, 4);
    display->Edited.Raise(6);

    EXPECT_EQ(model->Page, 6);
    // The edit to 6 reaches the model but is not written back to the display it came from, so the
    // list ends at 4.
    EXPECT_THAT(display->Shown, ElementsAre("0", "4"));
}

TEST_F(BindingTest, ATextIsTrueWhenItIsNotEmpty)
{
    set.Active(display, &Model::Name);
    set.Apply();
    // The expected state flips at each step, so a value left over from the step before cannot
    // pass. The word "false" counts as true because it has characters.
    for (const auto& [text, expected] :
         {std::pair<OptionalText, bool>{"false", true}, {"", false}, {"x", true}, {nullptr, false}}) {
        model->Name = text;
        EXPECT_EQ(display->IsOn, expected);
    }
}

TEST_F(BindingTest, TheMostDerivedTargetWinsAndDescribedMembersStandIn)
{
    const auto wide = New<WideDisplay>();
    model->Page = 3;
    set.Default(wide, &Model::Page);
    // No setter is registered under this name, so the described field is written instead.
    set.Bind(wide, "Width", &Model::Page);
    set.Bind(wide, "onDragEnd", &Model::Page).OneWay();
    set.Text(nullptr, &Model::Page);
    set.Apply();

    EXPECT_THAT(wide->Shown, ElementsAre("wide 3"));
    EXPECT_EQ(wide->Width, 3);
    // One fault is for a name that is neither registered nor described, the other for the null
    // target. Neither keeps the remaining bindings from running.
    EXPECT_EQ(Faults::Take().size(), 2u);
}

TEST_F(BindingTest, DelayedBindingsRunOnceAndFollowLaterContexts)
{
    const auto other = New<Model>();
    other->Page = 8;
    const auto fixed = New<Display>();
    int runs = 0;
    // With no context the delayed block has to wait. It runs when the model is set, and starts its
    // bindings without a call to Apply.
    context.SetDataContext(nullptr);
    context.DelayBind([&] {
        ++runs;
        set.Text(display, &Model::Page).OneTime();
        set.From(other).Text(fixed, &Model::Page);
    });
    context.SetDataContext(model);
    model->Page = 1;
    context.SetDataContext(other);
    context.SetDataContext(nullptr);

    EXPECT_EQ(runs, 1);
    // A one-time binding ignores Page = 1 but reads again for each new context: 0, then 8, then
    // empty for none. The binding with its own source stays with that source and writes once.
    EXPECT_THAT(display->Shown, ElementsAre("0", "8", ""));
    EXPECT_THAT(fixed->Shown, ElementsAre("8"));
}

TEST_F(BindingTest, AWatcherMayEndAllBindingsAndTargetsMayGo)
{
    auto shortLived = New<Display>();
    std::vector<int> seen;
    set.Text(shortLived, &Model::Page);
    set.Call(display.get(), [&](int page) { seen.push_back(page); }, &Model::Page);
    // The watcher is called on changes, not on Apply, and removes the bindings while the change is
    // still being delivered. The call before it has already seen 1; the text after it must not get
    // it.
    set.Watch(display.get(), [&] { context.ClearAllBindings(); }, &Model::Page);
    set.Text(display, &Model::Page);
    set.Apply();
    // The binding does not keep its target alive, and the next change has to pass over it.
    shortLived = nullptr;
    model->Page = 1;
    model->Page = 2;

    EXPECT_THAT(seen, ElementsAre(0, 1));
    EXPECT_THAT(display->Shown, ElementsAre("0"));
    EXPECT_TRUE(model->PropertyChanged.IsEmpty());
}
