#pragma once
// The show's music through the sound layer (timing/sound.h): started with
// the show, played on from a demo time after a seek or a pause, its volume
// set by the fade-out. Every call does nothing without a loaded music.
#include <string>

namespace show {

struct Show;

// Opens the sound layer, loads the music and plays it from demo time
// `from`. False with `error` (the layer closed again); `layerFailed` when
// the layer itself could not start.
bool startMusic(Show& show, double from, std::string& error, bool& layerFailed);

// Plays the music on from demo time `from` at `volume` (0 .. 255).
void playMusicFrom(Show& show, double from, int volume);

// Stops the music where it is heard while the show is paused (playMusicFrom
// goes on).
void holdMusic(Show& show);

void setMusicVolume(Show& show, int volume);

// Says once on stderr that the sound device has gone away while the music
// played (the show goes on, on the music's unheard clock).
void tellIfSoundGone(Show& show);

// Closes the sound layer; the music is freed with it.
void closeMusic(Show& show);

}  // namespace show
