#pragma once
// The music lock's source when the show plays music: the heard position and
// the rate of sound channel 0 (FSOUND_GetCurrentPosition(0) and
// FSOUND_GetFrequency(0)).
#include "timing/demo_clock.h"

MusicSource fsoundMusicSource();
