#pragma once
// The sound layer: plays one OGG Vorbis file once, reports what is being
// heard, sets the volume and shuts down. Decoding with libvorbisfile, output
// through the platform's audio device. Main thread only; the device's own
// mixing thread is internal to this layer. One music channel, channel 0.
#include <cstdint>

struct SoundSample;  // a decoded piece of music

// Starts the layer and opens the audio device, mixing stereo at `mixRate`
// frames per second (silence until something plays). maxChannels must be
// positive; flags are accepted and ignored. Returns nonzero on success; 0
// when no audio device can be opened (FSOUND_LastError() says why).
signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags);

// Loads and decodes a whole OGG Vorbis file (any rate, 1 .. 255 channels;
// more than two are folded into stereo) and converts it to the mixing rate.
// index -1 = any free slot, 0 .. 1023 = that slot (replacing its sample);
// mode is accepted and ignored; offset and length must be 0 (whole file).
// Returns null on failure; FSOUND_LastError() then names the file and why.
// Samples live until FSOUND_Close.
SoundSample* FSOUND_Sample_Load(int index, const char* path, unsigned int mode, int offset, int length);

// Music that decoded with damage still plays; this says what was wrong and
// how much could be decoded. Empty for music that decoded whole.
const char* FSOUND_Sample_Damage(const SoundSample* sample);

// mode 1: play once, without looping (the only mode). Returns nonzero on success.
signed char FSOUND_Sample_SetMode(SoundSample* sample, unsigned int mode);

// Starts playback from the sample's first frame at once, replacing whatever
// played. channel -1 = any free channel, which is channel 0, the only one.
// Returns the channel used, or -1.
int FSOUND_PlaySound(int channel, SoundSample* sample);

// The same from the sample's frame `startFrame` (the file's own frames):
// positions count from the music's start, so the first one reported is
// startFrame. A start past the end plays silence and counts on from there.
int FSOUND_PlaySoundFrom(int channel, SoundSample* sample, unsigned int startFrame);

// Play position of what is being heard on `channel`, in the sample's own
// frames (device latency taken off, interpolated between mixing blocks, never
// decreasing). After the music's end it keeps advancing at the music's rate.
// 0 when nothing plays on the channel.
unsigned int FSOUND_GetCurrentPosition(int channel);

// The playing sample's rate (frames per second in the file) on `channel`;
// 0 when nothing plays there.
int FSOUND_GetFrequency(int channel);

// Volume 0 .. 255 (values outside are clamped); channel -3 = every channel.
// Takes effect within one mixing block, ramped so that it never clicks.
signed char FSOUND_SetVolume(int channel, int volume);

// Stops playback, closes the device (its thread ends) and frees every sample.
// A volume set just before is first ramped into the output (waits at most a
// few mixing blocks), so closing right after setting 0 ends in silence.
// Safe to call when not started; the layer can be started again afterwards.
void FSOUND_Close();

// Why the last call above failed, for the program's own error messages.
const char* FSOUND_LastError();
