#pragma once
// The sound layer: plays one piece of OGG Vorbis music once, reports what is
// being heard, sets the volume and shuts down. Decoding with libvorbisfile,
// output through the platform's audio device. Main thread only; the
// device's own mixing thread and the music's decoding threads are internal
// to this layer.
#include <cstdint>

namespace sound {

struct Music;  // a decoded piece of music

// Starts the layer and opens the audio device, mixing stereo at `mixRate`
// frames per second (silence until something plays). False when no audio
// device can be opened or the layer is already open; lastError() says why.
bool open(int mixRate);

// Loads an OGG Vorbis file (any rate, 1 .. 255 channels; more than two are
// folded into stereo), decoded and converted to the mixing rate. Null on
// failure; lastError() then names the file and why. Music lives until
// close().
// A file whose Ogg pages are all intact (whole, checksums right, one stream
// in order to its end mark) and whose declared length fits is decoded here
// only for its first 3 seconds; a thread of the layer decodes the rest while
// it plays, far faster than it plays. Any other file is decoded whole here,
// so whatever refuses a file always fails load. Either way what plays, and
// every position, is sample for sample what the whole decode gives: should
// the mixer ever reach frames not yet decoded, it plays silence and waits at
// that frame (the heard position holding) until they are there.
Music* load(const char* path);

// Music that decoded with damage still plays; this says what was wrong and
// how much could be decoded. Empty for music that decoded whole. Damage of a
// file decoded whole by load is there as soon as load returns; music decoded
// beside the show (intact pages) can turn out damaged only in ways its pages
// cannot show (a misstated length, Vorbis data wrong inside intact pages),
// and that shows here once its decoding has ended; until then it is empty.
const char* damage(const Music* music);

// Plays `music` once, from `startSeconds` into it, replacing whatever
// played. Positions count from the music's start, so the first one reported
// is the start's frame; a start past the end plays silence and counts on
// from there. False when the layer is not open or there is no music.
bool play(Music* music, double startSeconds = 0.0);

// Stops the playing music where the listener is: silence from the next
// mixing block on, and heardPosition() holds at the frame heard now until
// play() starts it again (from wherever it is asked to). False when nothing
// plays.
bool pause();

// Where the listener is in the playing music, in its own frames (device
// latency taken off, interpolated between mixing blocks, never decreasing).
// After the music's end it keeps advancing at the music's rate. 0 when
// nothing plays.
uint32_t heardPosition();

// The playing music's rate (frames per second in the file); 0 when nothing
// plays.
int rate();

// Volume 0 .. 255 (values outside are clamped), for the music and anything
// that plays after it. Takes effect within one mixing block, ramped so that
// it never clicks. False when the layer is not open.
bool setVolume(int volume);

// True when the layer is open and its output device has gone away: the
// music goes on being mixed, unheard, at the device's pace, so the heard
// position keeps counting.
bool deviceGone();

// Stops playback, closes the device (its thread ends) and frees all music.
// A volume set just before is first ramped into the output (waits at most a
// few mixing blocks), so closing right after setting 0 ends in silence.
// Safe to call when not open; the layer can be opened again afterwards.
void close();

// Why the last call above failed, for the program's own error messages.
const char* lastError();

}  // namespace sound
