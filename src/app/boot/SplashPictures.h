#pragma once

/// The pictures of the first scene, which the game decodes while its window opens.
namespace Vessa::SplashPictures {

/// Wide, behind the logo.
inline constexpr const char* Background = "Icons/qoxa_splash_1024x600.png";
/// Shown once the white has faded, unless a newer one was downloaded.
inline constexpr const char* Loading = "qoxa_splash.png";

}
