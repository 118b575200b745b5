#pragma once

// TODO: not built yet

template <class T> class CharacterQueue {};
