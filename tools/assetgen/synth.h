#pragma once
// The instruments of the generated piece: subtractive pads, bass and lead,
// FM bells, synthesised drums and noise effects, mixed onto stereo buses,
// then a reverb, an echo and a mastering limiter. Everything is computed in
// floating point from fixed seeds, so a piece renders to the same samples on
// every run.
#include <cstdint>
#include <vector>

#include "assetgen/prng.h"

namespace assetgen {

constexpr int kSampleRate = 44100;

struct StereoBus {
  std::vector<float> left, right;
};

// The mixing desk: instruments write to the dry bus and to the two effect
// sends; `mixDown` turns the whole into the finished stereo signal.
struct Mixer {
  StereoBus dry;
  StereoBus reverbSend;
  StereoBus echoSend;
  Prng noise{0x5EED5EEDull};  // noise of drums and effects
  std::int64_t frames = 0;
};

Mixer makeMixer(double seconds);

// Where a sound sits: pan −1 (left) … 1 (right) and effect sends 0 … 1.
struct Placement {
  double pan = 0.0;
  double reverb = 0.2;
  double echo = 0.0;
};

// A held chord voice: detuned saw waves through a low-pass filter whose
// cutoff (Hz) is `brightness`; attack and release in seconds.
void addPad(Mixer& mixer, double start, double end, double midiNote, double gain, double brightness,
            double attack, double release, Placement where);

// A struck FM bell or pluck: `ratio` sets the timbre (2 = electric piano,
// 3.5 = bell), `index` its brightness, `decay` its ring in seconds.
void addBell(Mixer& mixer, double start, double midiNote, double gain, double decay, double ratio,
             double index, Placement where);

// A bass note: a filtered saw over a sine an octave lower; `attack` in
// seconds (a few milliseconds for a plucked note).
void addBass(Mixer& mixer, double start, double end, double midiNote, double gain, double cutoff,
             double attack = 0.004);

// A singing lead line note with vibrato.
void addLead(Mixer& mixer, double start, double end, double midiNote, double gain, Placement where);

// Drums. `decay` of the kick in seconds (≈ 0.3 for a beat, longer for a boom).
void addKick(Mixer& mixer, double start, double gain, double decay = 0.3);
void addSnare(Mixer& mixer, double start, double gain);
void addHat(Mixer& mixer, double start, double gain, bool open);
void addCrash(Mixer& mixer, double start, double gain);

// A noise sweep rising in pitch and level from `start` to `end`.
void addRiser(Mixer& mixer, double start, double end, double gain);

// A shimmering cluster of high sines swelling in from `start` to `peak` and
// dying away over `decay` seconds after it.
void addShimmer(Mixer& mixer, double start, double peak, double decay, const std::vector<double>& midiNotes,
                double gain);

// Reverb and echo returns, a DC/rumble filter, a peak limiter, the final
// fade-out from `fadeStart` to the end, and normalisation so the loudest
// sample reaches `peak` (linear, e.g. 0.89 for −1 dBFS). Interleaved stereo.
std::vector<float> mixDown(Mixer& mixer, double fadeStart, double peak);

double midiToHz(double midiNote);

}  // namespace assetgen
