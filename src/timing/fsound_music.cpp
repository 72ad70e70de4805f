#include "timing/fsound_music.h"

#include "timing/fsound.h"

MusicSource fsoundMusicSource() {
  MusicSource source;
  source.position = [](void*) -> uint32_t { return FSOUND_GetCurrentPosition(0); };
  source.rate = [](void*) -> int32_t { return FSOUND_GetFrequency(0); };
  return source;
}
