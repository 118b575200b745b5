#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Frame.h"
#include "engine/script/VirtualFrames.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/canvas/ListAdapter.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Root.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/drawing/Stage.h"
#include "runtime/time/Clock.h"

#include "Reference.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Cards = 24;
constexpr std::string_view Card = R"(
    <Card>
      <Box style="well" height="fill"><Picture/><Badge text="2"/></Box>
      <Row><Label text="Tea Dress" lines="1" width="fill"/><Icon sprite="clock"/><Label style="caption" text="5m"/></Row>
      <PriceButton price="120" width="fill"/>
    </Card>)";

/// A running engine with one screen.
class Screenful {
public:
    explicit Screenful(const std::string& xml)
    {
        Clock::UseVirtual(DateTime(2026, 1, 1));
        View = Instantiate(TemplateBuilder::Build(xml), Ui::Root::Create()->GetTransform());
    }
    ~Screenful() { Frame::Shutdown(); }

    void Settle()
    {
        for (int frame = 0; frame < VirtualFrames::PerSecond; ++frame)
            Frames.RunOne();
    }

    Handle<SceneObject> View;
    VirtualFrames Frames;
};

std::string Catalogue()
{
    std::string cards;
    for (int i = 0; i < Cards; ++i)
        cards += Card;
    return fmt::format(R"(<View style="backdrop"><Grid columns="8" cell="146x220">{}</Grid></View>)", cards);
}

/// Every card has a texture of its own.
void ShowPictures(Screenful& screen)
{
    for (const Handle<Ui::Picture>& picture : screen.View->GetComponentsInChildren<Ui::Picture>())
        picture->SetMainTexture(NewThing<Texture2D>(Image(64, 64, {229, 81, 127, 255})));
    screen.Settle();
    Graphics::DrawFrame();
}

void UnchangedScreen(benchmark::State& state)
{
    Screenful screen(Catalogue());
    ShowPictures(screen);
    state.counters["widgets"] = static_cast<double>(screen.View->GetComponentsInChildren<Ui::Widget>().size());
    state.counters["draw calls"] = Graphics::Stats().DrawCalls;
    for (auto _ : state) {
        screen.Frames.RunOne();
        benchmark::DoNotOptimize(Ui::Stage::Get().Items());
    }
    state.SetLabel("target < 0.1 ms, draw calls <= 30");
}
BENCHMARK(UnchangedScreen)->Unit(benchmark::kMicrosecond);

/// With the drawing; the argument tells whether a label changes in every frame.
void DrawnScreen(benchmark::State& state)
{
    Screenful screen(Catalogue());
    ShowPictures(screen);
    const Handle<Ui::Label> label = screen.View->GetComponentInChildren<Ui::Label>();
    for (int count = 0; auto _ : state) {
        if (state.range(0) != 0)
            label->SetText(std::to_string(++count % 100));
        screen.Frames.RunOne();
        Graphics::DrawFrame();
    }
    state.SetLabel("no target");
}
BENCHMARK(DrawnScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class NumberList : public Canvas::ListAdapter {
    void UpdateHolder(Canvas::ItemHolder& holder) override
    {
        holder.Root->GetComponentInChildren<Ui::Label>()->SetText(fmt::format("Row {:05}", holder.ItemIndex));
    }
};

/// To and fro over thirty rows in the middle of the list.
void ScrolledList(benchmark::State& state)
{
    constexpr int FramesEachWay = 60;
    Screenful screen(
        R"(<View><List><Row style="card" height="64"><Icon sprite="gem"/><Label width="fill"/><Button text="Buy"/></Row></List></View>)");
    const Handle<Ui::ScrollView> view = screen.View->GetComponentInChildren<Ui::ScrollView>();
    const Handle<NumberList> list = view->AddComponent<NumberList>();
    list->ResetItems(static_cast<int>(state.range(0)));
    list->ScrollTo(list->ItemCount() / 2 - 20);
    screen.Settle();
    int frame = 0;
    const double seconds = Reference::Loop(state, [&] {
        view->MoveRelative({0, frame++ / FramesEachWay % 2 == 0 ? 38.0f : -38.0f});
        screen.Frames.RunOne();
        benchmark::DoNotOptimize(Ui::Stage::Get().Items());
    });
    if (state.range(0) == 50)
        Reference::Keep(state, "ScrolledList/50", seconds);
    else
        Reference::Compare(state, "ScrolledList/50", seconds, "target ratio <= 1.1");
}
BENCHMARK(ScrolledList)->Arg(50)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace
