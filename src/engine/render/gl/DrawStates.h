#pragma once

#include <set>
#include <string>
#include <string_view>

class MeshBuffers;

/// What decides, beyond its source, which compiled variant of a program the driver runs for a draw: the program and
/// its features, blending, depth, culling and coverage, the target's formats, how the vertices lie in their buffers,
/// and the format and sampling of every texture it reads. A software driver compiles each new combination on the
/// main thread at its first draw, so a screen that meets many of them at once waits seconds for its first frame.
///
/// A state is one line of text, as the draws of a frame are recorded and as the game ships the main screen's:
/// `shader|features|blend|flags|target|layout|textures`.
namespace DrawStates {

/// While on, every draw notes its state.
void SetRecording(bool on);
bool IsRecording();
/// What was noted since recording was switched on, and forgets it.
std::set<std::string> TakeRecorded();

/// For Texture::Bind, while recording.
void NoteTexture(int unit, std::string description);
/// For a texture of the driver's own, bound without a Texture for the next draw: such a draw is one of the screen's
/// own passes, and is not noted.
void NoteUnnamedTexture(int unit);
/// For MeshBuffers::Draw, while recording.
void NoteDraw(const MeshBuffers& buffers);

/// Draws once, unseen, into a small target with that state, so that the driver has its variant ready; the state of
/// the context is left for the next draw to set as ever. Throws `ArgumentError` for a line that is none.
void Prepare(std::string_view state);
/// Lets go of the small targets, textures and meshes that Prepare keeps between calls.
void FinishPreparing();

}
