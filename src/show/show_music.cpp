#include "show/show_music.h"

#include <cstdio>

#include "show/show.h"
#include "timing/sound.h"

namespace show {

namespace {

// Says once what was wrong with the music, when its decoding has found it:
// at the load, or (for a file whose length the file misstates) later.
void tellMusicDamage(Show& show) {
  if (show.musicDamageTold || !show.music || !*sound::damage(show.music)) return;
  show.musicDamageTold = true;
  std::fprintf(stderr, "zentrova: %s: %s\n", kMusicFile, sound::damage(show.music));
}

}  // namespace

const char* const kMusicFile = "music/Halvo___Merivane.ogg";

bool startMusic(Show& show, double from, std::string& error, bool& layerFailed) {
  layerFailed = false;
  if (!sound::open(44100)) {
    error = sound::lastError();
    layerFailed = true;
    return false;
  }
  show.music = sound::load(kMusicFile);
  tellMusicDamage(show);
  if (!show.music || !sound::play(show.music, from)) {
    error = std::string("cannot play the music: ") + sound::lastError();
    show.music = nullptr;
    sound::close();
    return false;
  }
  return true;
}

void playMusicFrom(Show& show, double from, int volume) {
  if (!show.music) return;
  sound::setVolume(volume);
  if (!sound::play(show.music, from < 0.0 ? 0.0 : from))
    std::fprintf(stderr, "zentrova: cannot play the music again: %s\n", sound::lastError());
}

void holdMusic(Show& show) {
  if (show.music) sound::pause();
}

void setMusicVolume(Show& show, int volume) {
  if (show.music) sound::setVolume(volume);
}

void tellIfSoundGone(Show& show) {
  if (show.soundGoneTold || !show.music || !sound::deviceGone()) return;
  show.soundGoneTold = true;
  std::fprintf(stderr,
               "zentrova: the sound device has gone away (its sound server stopped or it was unplugged); "
               "the show goes on without sound, on its own clock: start the player again to hear the music\n");
}

void closeMusic(Show& show) {
  if (!show.music) return;
  tellMusicDamage(show);  // damage the decoding found while the show played
  sound::close();
  show.music = nullptr;
}

}  // namespace show
