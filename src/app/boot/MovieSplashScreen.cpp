#include "app/boot/LoadingPicture.h"
#include "app/boot/SplashPictures.h"
#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "kits/widgets/Picture.h"
#include "runtime/Bytes.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

namespace Vessa {

/// The first scene: the logo fades to white, the white fades to the loading picture, and the game's scene takes over.
class MovieSplashScreen : public Component {
public:
    /// While it is off, the splash stays.
    bool Async = false;
    std::string GameSceneName;
    Handle<Ui::Picture> Background;
    Handle<Ui::Widget> Intermediate;
    Handle<Ui::Picture> Foreground;
    /// The templates of the first screens, separated by commas. While the pictures fade they are read, one a frame,
    /// so that the game's start finds them ready.
    std::string Preload;
    /// A file of the driver's draw states that the first screens meet, one a line: the driver prepares them while
    /// the pictures fade, so that the main screen does not wait for its compiling. `DrawStateTest` keeps it whole.
    std::string DrawStates;

private:
    static constexpr float FadeSeconds = 1;

    void OnFirstFrame() override
    {
        // Without the pictures the game can still start, and tell what is missing.
        const Handle<Texture2D> wide = Resources::Load<Texture2D>(SplashPictures::Background);
        Background->SetMainTexture(wide);
        _downloaded = LoadingPicture::Downloaded();
        Foreground->SetMainTexture(_downloaded ? _downloaded : Resources::Load<Texture2D>(SplashPictures::Loading));
        // The wide picture covers the screen, so the layers behind it join from the next frame on: the first frame
        // then waits for no drawing of what it would not show.
        if (wide && wide->IsOpaque() && Background->Fit() == Ui::PictureFit::Cover && Background->Alpha() >= 1) {
            StartRoutine(ShowBehindFromTheNextFrame());
            // Laid into the window by the processor: the driver compiles the picture's drawing in the next frame,
            // while the window already shows it.
            if (!Application::Settings().Headless)
                Graphics::ShowFirst(
                    wide->Pixels().Resampled(Background->ShownUv(Screen::Size()), Screen::Width(), Screen::Height()));
        }
        if (Async)
            StartRoutine(FadeIntoGame());
    }

    // Only the splash shows the wide background.
    void OnDestroy() override
    {
        Destroy(_downloaded);
        if (Background)
            Destroy(Background->MainTexture());
    }

    Routine FadeIntoGame()
    {
        const auto load = Scene::LoadInBackground(GameSceneName);
        load->AllowActivation = false;
        StartRoutine(ReadTemplates(Strings::Split(Preload, ',', Strings::Empty::Remove)));
        StartRoutine(PrepareSoftening(DrawStates));
        StartRoutine(OpenSound());
        co_yield FadeOut(Background);
        co_yield FadeOut(Intermediate);
        Log::Info("Progress:{}", load->Progress());
        // The time to spare ends with the fades: what the main screen meets first is compiled as it is drawn, and
        // the states that only later screens meet, such as a shopper's faded look, wait until it shows.
        Graphics::HoldDrawStatesUntilShown();
        load->AllowActivation = true;
    }

    /// Switched off rather than made clear: a clear widget is still drawn, and its picture's sampling would have the
    /// driver compile a variant that the first frame does not show.
    Routine ShowBehindFromTheNextFrame()
    {
        const Handle<SceneObject> intermediate = Intermediate->GetObject();
        const Handle<SceneObject> foreground = Foreground->GetObject();
        const bool intermediateShows = intermediate->IsActiveSelf();
        const bool foregroundShows = foreground->IsActiveSelf();
        intermediate->SetActive(false);
        foreground->SetActive(false);
        co_yield Nothing{};
        if (intermediate)
            intermediate->SetActive(intermediateShows);
        if (foreground)
            foreground->SetActive(foregroundShows);
    }

    /// The game's screens soften their edges, a pass that the driver compiles at its first use: here, in the third
    /// frame, once the layers behind have joined. Their draws' states follow from the next frame on.
    static Routine PrepareSoftening(std::string drawStates)
    {
        co_yield Nothing{};
        co_yield Nothing{};
        Graphics::PrepareSoftening();
        co_yield Nothing{};
        if (drawStates.empty())
            co_return;
        // Without the list the game starts as well, only with more waiting for the driver.
        if (!Resources::FileExists(drawStates)) {
            Log::Warning("The draw states \"{}\" are missing", drawStates);
            co_return;
        }
        Graphics::PrepareDrawStates(
            Strings::Split(AsText(Resources::ReadFile(drawStates)), '\n', Strings::Empty::Remove));
    }

    /// The boot's sound settings would open the device after the fades, where the player waits for it: opening it
    /// (a tenth of a second where no sound card answers at once) falls in the second frame instead, which on a first
    /// launch already waits for the driver's compiling, and which a fade's first steps hardly show.
    static Routine OpenSound()
    {
        co_yield Nothing{};
        Audio::Open();
    }

    static Routine ReadTemplates(std::vector<std::string> names)
    {
        for (const std::string& name : names) {
            co_yield Nothing{};
            Resources::Load<SceneObject>(Strings::Trim(name));
        }
    }

    static Routine FadeOut(Handle<Ui::Widget> widget)
    {
        for (float left = FadeSeconds; left > 0; left -= Time::Delta()) {
            widget->SetAlpha(left / FadeSeconds);
            co_yield Nothing{};
        }
        widget->SetAlpha(0);
    }

    Handle<Texture2D> _downloaded;
};

}

DESCRIBE(Vessa::MovieSplashScreen)
{
    Base<Component>();
    FIELDS(Async, GameSceneName, Background, Intermediate, Foreground, Preload, DrawStates);
}
