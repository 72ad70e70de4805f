#pragma once
// The sound layer: plays one OGG Vorbis file once, reports what is being
// heard, sets the volume and shuts down. Decoding with libvorbisfile, output
// through the platform's audio device. Main thread only; the device's own
// mixing thread is internal to this layer.
#include <cstdint>

struct SoundSample;  // a decoded piece of music

// Starts the layer with the given mixing rate, channel count and flags.
// Returns nonzero on success.
signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags);

// Loads and decodes a whole file. index -1 = any free slot; mode, offset and
// length as the caller passes them (0x130, 0, 0 for the show's music).
// Returns null on failure; FSOUND_LastError() then says why.
SoundSample* FSOUND_Sample_Load(int index, const char* path, unsigned int mode, int offset, int length);

// mode 1: play once, without looping.
signed char FSOUND_Sample_SetMode(SoundSample* sample, unsigned int mode);

// Starts playback at once. channel -1 = any free channel; the music is
// readable as channel 0. Returns the channel used, or -1.
int FSOUND_PlaySound(int channel, SoundSample* sample);

// Play position of what is being heard on `channel`, in sample frames.
unsigned int FSOUND_GetCurrentPosition(int channel);

// Playback rate of `channel` in sample frames per second.
int FSOUND_GetFrequency(int channel);

// Volume 0 .. 255; channel -3 = every channel.
signed char FSOUND_SetVolume(int channel, int volume);

// Stops playback and releases the device and every sample.
void FSOUND_Close();

// Why the last call above failed, for the program's own error messages.
const char* FSOUND_LastError();
