/*
 * Renders notes, drums and noise effects sample by sample and adds them to the shared buses of a
 * `Mixer`, which `mixDown` then turns into one interleaved stereo signal. `makeMixer` has to come
 * first, because it sizes the buses that `put` writes to and that the effects read. Each
 * instrument converts its times to frames, runs oscillators, filters and decays in a loop and
 * hands the samples to `put`, so overlapping sounds simply add up. Start phases and noise come
 * from the mixer's one generator, so the order of the calls is part of the result. `mixDown`
 * changes the mixer's reverb send and belongs at the end, once per piece.
 */
#include "assetgen/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "geometry/pi.h"

namespace assetgen {

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// sin(2π·phase) from a table with linear interpolation: fast, and the same
// on every machine.
class SineTable {
 public:
  SineTable() {
    // The table has one entry more than `kSize`, so interpolation in the last step can read
    // `table_[i + 1]`.
    for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  // `phase` counts turns, not radians, and may be negative or grow without limit: −0.25 becomes
  // 0.75, table position 3072, and gives −1.
  float operator()(double phase) const {
    double frac = phase - std::floor(phase);
    const double pos = frac * kSize;
    // A tiny negative phase can round `frac` up to exactly 1.0; the limit then gives i = 4095 with
    // t = 1, still inside the table.
    const int i = std::min(static_cast<int>(pos), kSize - 1);
    const float t = static_cast<float>(pos - i);
    return table_[i] + (table_[i + 1] - table_[i]) * t;
  }

 private:
  static constexpr int kSize = 4096;
  std::array<float, kSize + 1> table_{};
};

const SineTable kSine;

// Band-limiting correction for the saw's jump (polynomial BLEP).
double polyBlep(double t, double dt) {
  // `t` is the phase and `dt` its step per sample. The correction runs from −1 to 0 in the first
  // step after the wrap and from 0 to 1 in the last step before it, so the saw passes through 0
  // there instead of jumping from 1 to −1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A rising saw from −1 to 1. `increment` is frequency / sample rate and must stay below 1, because
// the phase is wrapped by a single subtraction.
struct Saw {
  double phase = 0.0;
  double next(double increment) {
    const double value = 2.0 * phase - 1.0 - polyBlep(phase, increment);
    phase += increment;
    if (phase >= 1.0) phase -= 1.0;
    return value;
  }
};

// State-variable filter (trapezoidal integration): stable while its cutoff
// moves, with low-, band- and high-pass outputs.
struct Svf {
  // The two integrator states. `tune` leaves them alone, so the cutoff can move in the middle of a
  // note without a restart.
  double ic1 = 0, ic2 = 0;
  double a1 = 0, a2 = 0, a3 = 0, k = 1;
  double low = 0, band = 0, high = 0;

  // Has to run before the first `process`, as the coefficients start at zero. The clamp stops at
  // 19845 Hz because the tangent grows without bound towards half the sample rate. A higher `q`
  // means less damping and a stronger resonance at the cutoff.
  void tune(double cutoff, double q) {
    cutoff = std::clamp(cutoff, 10.0, kSampleRate * 0.45);
    const double g = std::tan(kPi * cutoff / kSampleRate);
    k = 1.0 / q;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // Solves both integrators for the current sample, then updates their states. The three outputs
  // always satisfy low + k · band + high = input.
  void process(double v0) {
    const double v3 = v0 - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1;
    high = v0 - k * v1 - v2;
  }
};

// Rounds to the nearest frame: 0.002 s is 88.2 and gives 88.
std::int64_t frameAt(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * kSampleRate)); }

// Per-note routing: constant-power pan gains and the effect send levels,
// worked out once per note.
struct Route {
  float left = 1, right = 1, reverb = 0, echo = 0;
};

// Pan −1 … 1 maps to an angle of 0 … π/2. The factor √2 makes the centre pass both sides at gain
// 1, while a hard-panned sound gets about 1.41 on one side and 0 on the other.
Route routeOf(const Placement& where) {
  const double angle = (std::clamp(where.pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  return Route{static_cast<float>(std::cos(angle) * std::sqrt(2.0)), static_cast<float>(std::sin(angle) * std::sqrt(2.0)),
               static_cast<float>(where.reverb), static_cast<float>(where.echo)};
}

// Adds a stereo sample to the dry bus and the effect sends.
void put(Mixer& m, std::int64_t frame, double left, double right, const Route& route) {
  // Samples before the piece or after its end are dropped, so a note may start at a negative time
  // and still be heard from the right point of its envelope.
  if (frame < 0 || frame >= m.frames) return;
  // The sends take the signal after panning, so a sound keeps its position on the way into the
  // echo.
  const float l = static_cast<float>(left) * route.left;
  const float r = static_cast<float>(right) * route.right;
  const auto i = static_cast<std::size_t>(frame);
  m.dry.left[i] += l;
  m.dry.right[i] += r;
  if (route.reverb > 0) {
    m.reverbSend.left[i] += l * route.reverb;
    m.reverbSend.right[i] += r * route.reverb;
  }
  if (route.echo > 0) {
    m.echoSend.left[i] += l * route.echo;
    m.echoSend.right[i] += r * route.echo;
  }
}

// exp(−t/τ), one sample after another: starts at 1 and is multiplied by a
// fixed factor per sample.
struct Decay {
  // Must be stepped exactly once per sample, even when the value is not used, or the time constant
  // changes. After τ seconds the value is 0.37, after 5 τ about 0.007, which is why releases use τ
  // = release / 5.
  double value = 1.0;
  double factor;
  explicit Decay(double tau) : factor(std::exp(-1.0 / (tau * kSampleRate))) {}
  double next() {
    const double v = value;
    value *= factor;
    return v;
  }
};

// Frames from `start` for `seconds`, cut at the end of the piece.
std::int64_t lengthInFrames(const Mixer& m, double start, double seconds) {
  const std::int64_t first = frameAt(start);
  // A note that starts after the end gives a negative remainder, which becomes 0 frames, so the
  // caller's loop does not run.
  return std::max<std::int64_t>(0, std::min(frameAt(seconds), m.frames - first));
}

double whiteNoise(Mixer& m) { return nextSigned(m.noise); }

}  // namespace

// Note 69 is 440 Hz and 12 notes double the frequency, so 57 gives 220 Hz. Fractions of a note
// work too.
double midiToHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

// All three buses get the same length, `frames`; `put` checks against that number alone before it
// indexes any of them.
Mixer makeMixer(double seconds) {
  Mixer m;
  m.frames = frameAt(seconds);
  for (StereoBus* bus : {&m.dry, &m.reverbSend, &m.echoSend}) {
    bus->left.assign(static_cast<std::size_t>(m.frames), 0.0f);
    bus->right.assign(static_cast<std::size_t>(m.frames), 0.0f);
  }
  return m;
}

void addPad(Mixer& m, double start, double end, double midiNote, double gain, double brightness, double attack,
            double release, Placement where) {
  const double hz = midiToHz(midiNote);
  // Three detuned saws per side (cents), spread differently left and right.
  const double detuneLeft[3] = {-11.0, 0.0, 7.0};
  const double detuneRight[3] = {-5.0, 4.0, 12.0};
  Saw left[3], right[3];
  double incLeft[3], incRight[3];
  for (int v = 0; v < 3; ++v) {
    // Random start phases keep the saws of stacked voices from jumping at the same moment. Each
    // pad draws seven numbers: six phases and one for the slow filter movement.
    left[v].phase = nextUnit(m.noise);
    right[v].phase = nextUnit(m.noise);
    // 1200 cents make an octave: −11 cents turns 440 Hz into about 437.2 Hz.
    incLeft[v] = hz * std::pow(2.0, detuneLeft[v] / 1200.0) / kSampleRate;
    incRight[v] = hz * std::pow(2.0, detuneRight[v] / 1200.0) / kSampleRate;
  }
  const double lfoPhase = nextUnit(m.noise);
  Svf filterLeft, filterRight;
  const Route route = routeOf(where);
  const std::int64_t first = frameAt(start);
  const std::int64_t held = frameAt(end - start);
  const std::int64_t count = lengthInFrames(m, start, end - start + release);
  Decay fade(release / 5.0);
  for (std::int64_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    // The filter is retuned every 32 samples, about 0.7 ms, to save the costly tangent; n = 0 is
    // included, so it is tuned before its first sample. The cutoff drifts by ±18 % over about 9 s.
    if (n % 32 == 0) {
      const double cutoff = brightness * (1.0 + 0.18 * kSine(0.11 * t + lfoPhase));
      filterLeft.tune(cutoff, 0.8);
      filterRight.tune(cutoff * 1.03, 0.8);
    }
    // Half a cosine wave: 0 at the start, 0.5 in the middle of the attack, 1 at its end. With an
    // attack of 0 the division is never reached.
    double env = t < attack ? 0.5 - 0.5 * kSine(0.25 + 0.5 * t / attack) : 1.0;
    // The fade is first stepped at the end of the held part, so it begins at 1 and the level does
    // not jump.
    if (n >= held) env *= fade.next();
    double l = 0, r = 0;
    for (int v = 0; v < 3; ++v) {
      l += left[v].next(incLeft[v]);
      r += right[v].next(incRight[v]);
    }
    filterLeft.process(l / 3.0);
    filterRight.process(r / 3.0);
    put(m, first + n, filterLeft.low * env * gain, filterRight.low * env * gain, route);
  }
}

// Frequency modulation with two sines: the modulator shifts the phase of the carrier. The depth
// falls from `index` towards 15 % of it, and faster than the level does, so the tone is brightest
// at the strike and mellows while it rings.
void addBell(Mixer& m, double start, double midiNote, double gain, double decay, double ratio, double index,
             Placement where) {
  const double hz = midiToHz(midiNote);
  const Route route = routeOf(where);
  const std::int64_t first = frameAt(start);
  const std::int64_t count = lengthInFrames(m, start, decay * 5.5);  // to −48 dB
  const std::int64_t attack = frameAt(0.002);
  double carrier = 0, modulator = 0;
  Decay ring(decay), brightness(decay * 0.3);
  for (std::int64_t n = 0; n < count; ++n) {
    const double depth = index * (0.15 + 0.85 * brightness.next());
    // `depth` is in radians and the table takes turns, hence the division by 2π.
    const double y = kSine(carrier + depth * kSine(modulator) / kTwoPi);
    const double env = (n < attack ? static_cast<double>(n) / attack : 1.0) * ring.next();
    carrier += hz / kSampleRate;
    modulator += hz * ratio / kSampleRate;
    const double v = y * env * gain;
    put(m, first + n, v, v, route);
  }
}

// Mixes a filtered saw with the sine `sub`. Note 40 (82.4 Hz) gets its sine at 41.2 Hz; note 33
// (55 Hz) keeps 55 Hz, because 27.5 Hz would be too low.
void addBass(Mixer& m, double start, double end, double midiNote, double gain, double cutoff, double attackSeconds) {
  const double hz = midiToHz(midiNote);
  // The sub sits an octave down, but not below ≈ 40 Hz, where it would only
  // use up headroom.
  const double subHz = hz / 2 >= 40.0 ? hz / 2 : hz;
  const double release = 0.06;
  Saw saw;
  double sub = 0;
  Svf filter;
  const Route route = routeOf(Placement{0.0, 0.04, 0.0});
  const std::int64_t first = frameAt(start);
  const std::int64_t held = frameAt(end - start);
  const std::int64_t count = lengthInFrames(m, start, end - start + release);
  const std::int64_t attack = std::max<std::int64_t>(1, frameAt(attackSeconds));
  Decay pluck(0.07), settle(0.4), fade(release / 5.0);
  for (std::int64_t n = 0; n < count; ++n) {
    const double p = pluck.next();
    // The cutoff opens at 3.5 times its set value and falls back with a 70 ms time constant: 400
    // Hz starts at 1400 Hz and is at about 768 Hz after 70 ms.
    if (n % 16 == 0) filter.tune(cutoff * (1.0 + 2.5 * p), 1.1);
    filter.process(saw.next(hz / kSampleRate));
    const double body = 0.6 * filter.low + 0.55 * kSine(sub);
    sub += subHz / kSampleRate;
    double env = (n < attack ? static_cast<double>(n) / attack : 1.0) * (0.75 + 0.25 * settle.next());
    if (n >= held) env *= fade.next();
    put(m, first + n, body * env * gain, body * env * gain, route);
  }
}

void addLead(Mixer& m, double start, double end, double midiNote, double gain, Placement where) {
  const double release = 0.22;
  const double hz = midiToHz(midiNote);
  Saw a, b, c;
  // Half a cycle ahead of `a`. Subtracting one saw from the other leaves a square wave, provided
  // both advance by the same increment.
  c.phase = 0.5;
  Svf filterLeft, filterRight;
  filterLeft.tune(2600, 0.9);
  filterRight.tune(2600, 0.9);
  const Route route = routeOf(where);
  const std::int64_t first = frameAt(start);
  const std::int64_t held = frameAt(end - start);
  const std::int64_t count = lengthInFrames(m, start, end - start + release);
  Decay fade(release / 5.0);
  for (std::int64_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    // Vibrato of up to ±0.18 semitone, fading in after 0.2 s.
    const double vibrato = 0.18 * std::clamp((t - 0.2) / 0.4, 0.0, 1.0) * kSine(5.3 * t);
    // ln 2 / 12 is the relative change per semitone for small shifts, so 0.18 semitone is about ±1
    // % in frequency.
    const double inc = hz * (1.0 + vibrato * (0.6931471805599453 / 12.0)) / kSampleRate;
    // The left and right saws lie about 5 cents below and above the note, which widens the sound;
    // the square part is common to both sides.
    const double sa = a.next(inc * 0.997), sb = b.next(inc * 1.003);
    const double square = sa - c.next(inc * 0.997);  // saw minus shifted saw
    filterLeft.process(0.6 * sa + 0.3 * square);
    filterRight.process(0.6 * sb + 0.3 * square);
    double env = std::min(1.0, t / 0.03);
    if (n >= held) env *= fade.next();
    put(m, first + n, filterLeft.low * env * gain, filterRight.low * env * gain, route);
  }
}

void addKick(Mixer& m, double start, double gain, double decay) {
  const std::int64_t first = frameAt(start);
  const std::int64_t count = lengthInFrames(m, start, decay * 6.0);
  double phase = 0;
  const Route route = routeOf(Placement{0.0, 0.03, 0.0});
  Decay sweep(0.03), body(decay), click(0.0015);
  const double norm = 1.0 / std::tanh(1.4);
  for (std::int64_t n = 0; n < count; ++n) {
    // The pitch drops from 161 Hz towards 46 Hz, so the phase has to be summed up step by step;
    // multiplying the current frequency by the time would give a wrong pitch.
    phase += (46.0 + 115.0 * sweep.next()) / kSampleRate;
    const double x = kSine(phase) * body.next() + whiteNoise(m) * click.next() * 0.3;
    // The tanh rounds off the peaks and adds overtones; `norm` scales it so that x = 1 comes out
    // as exactly `gain`.
    const double v = std::tanh(1.4 * x) * norm * gain;
    put(m, first + n, v, v, route);
  }
}

// Two fixed sines make the drum's body and filtered noise its rattle. The noise lasts longest, and
// at the 0.6 s cut it has fallen to about 0.7 %.
void addSnare(Mixer& m, double start, double gain) {
  const std::int64_t first = frameAt(start);
  const std::int64_t count = lengthInFrames(m, start, 0.6);
  Svf filter;
  filter.tune(2800, 0.6);
  const Route route = routeOf(Placement{0.08, 0.22, 0.0});
  Decay low(0.05), high(0.035), noise(0.12);
  for (std::int64_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    const double tone = 0.55 * kSine(185.0 * t) * low.next() + 0.3 * kSine(330.0 * t) * high.next();
    filter.process(whiteNoise(m));
    const double rattle = (filter.band + 0.6 * filter.high) * noise.next();
    const double v = (0.7 * tone + 0.8 * rattle) * gain;
    put(m, first + n, v, v, route);
  }
}

void addHat(Mixer& m, double start, double gain, bool open) {
  // An open hat differs from a closed one in its decay alone: it sounds for 0.96 s instead of 0.18
  // s.
  const double decay = open ? 0.16 : 0.03;
  const std::int64_t first = frameAt(start);
  const std::int64_t count = lengthInFrames(m, start, decay * 6.0);
  Svf filter;
  filter.tune(7800, 0.8);
  const Route route = routeOf(Placement{0.28, 0.08, 0.0});
  Decay env(decay);
  for (std::int64_t n = 0; n < count; ++n) {
    filter.process(whiteNoise(m));
    const double v = filter.high * env.next() * gain;
    put(m, first + n, v, v, route);
  }
}

void addCrash(Mixer& m, double start, double gain) {
  const std::int64_t first = frameAt(start);
  const std::int64_t count = lengthInFrames(m, start, 3.5);
  const std::int64_t attack = frameAt(0.004);
  Svf left, right;
  left.tune(4200, 0.7);
  right.tune(4600, 0.7);
  const Route route = routeOf(Placement{0.0, 0.3, 0.0});
  Decay fast(0.25), slow(1.1);
  for (std::int64_t n = 0; n < count; ++n) {
    // Each side draws its own noise, so the two are unrelated and the crash sounds wide. The calls
    // alternate on one generator, so their order matters.
    left.process(whiteNoise(m));
    right.process(whiteNoise(m));
    const double env = (n < attack ? static_cast<double>(n) / attack : 1.0) * (0.6 * fast.next() + 0.4 * slow.next()) * gain;
    put(m, first + n, (left.high + 0.4 * left.band) * env, (right.high + 0.4 * right.band) * env, route);
  }
}

void addRiser(Mixer& m, double start, double end, double gain) {
  const std::int64_t first = frameAt(start);
  const double length = end - start;
  const std::int64_t count = lengthInFrames(m, start, length);
  Svf left, right;
  const Route route = routeOf(Placement{0.0, 0.35, 0.0});
  for (std::int64_t n = 0; n < count; ++n) {
    const double x = static_cast<double>(n) / kSampleRate / length;  // 0 … 1
    if (n % 16 == 0) {
      // Equal times cover equal musical intervals: the sweep passes about 1549 Hz halfway, not the
      // arithmetic middle of 4150 Hz.
      const double cutoff = 300.0 * std::pow(8000.0 / 300.0, x);
      left.tune(cutoff, 2.2);
      right.tune(cutoff * 1.07, 2.2);
    }
    left.process(whiteNoise(m));
    right.process(whiteNoise(m));
    // (1 − x) · length is the time left in seconds, so the second factor closes the sound over the
    // last 10 ms and avoids a click.
    const double env = x * x * std::min(1.0, (1.0 - x) * length / 0.01) * gain;
    put(m, first + n, left.band * env, right.band * env, route);
  }
}

// Renders every note over the full length and adds it, so the total level grows with the number of
// notes; an empty list adds nothing.
void addShimmer(Mixer& m, double start, double peak, double decay, const std::vector<double>& midiNotes,
                double gain) {
  const std::int64_t first = frameAt(start);
  const double rise = peak - start;
  const std::int64_t risen = frameAt(rise);
  const std::int64_t count = lengthInFrames(m, start, rise + decay * 6.0);
  const Route route = routeOf(Placement{0.0, 0.5, 0.0});
  for (std::size_t k = 0; k < midiNotes.size(); ++k) {
    const double hz = midiToHz(midiNotes[k]);
    const double detune = std::pow(2.0, 4.0 / 1200.0);
    // Each note pulses at its own rate (4.5, 5.2, 5.9 Hz …), so the cluster glitters instead of
    // throbbing together.
    const double tremolo = 4.5 + 0.7 * static_cast<double>(k);
    // Created anew for each note, as a used `Decay` would carry on from its faded value.
    Decay fade(decay);
    for (std::int64_t n = 0; n < count; ++n) {
      const double t = static_cast<double>(n) / kSampleRate;
      double env;
      if (n < risen) {
        const double x = t / rise;
        // Rises smoothly from 0 to 1 and arrives flat, where the fade takes over at 1.
        env = x * x * (3 - 2 * x);
      } else {
        env = fade.next();
      }
      env *= 1.0 - 0.35 * (0.5 + 0.5 * kSine(tremolo * t + 0.37 * static_cast<double>(k)));
      const double l = kSine(hz / detune * t), r = kSine(hz * detune * t);
      put(m, first + n, l * env * gain, r * env * gain, route);
    }
  }
}

namespace {

// Freeverb-style reverb: eight damped combs and four all-passes per side.
struct Comb {
  std::vector<float> buffer;
  std::size_t index = 0;
  float store = 0;
  float feedback = 0.9f, damp = 0.2f;
  // The buffer's length is the delay, so it must not be empty. What is fed back passes a one-pole
  // low-pass in `store`, so high tones die away faster than low ones.
  float process(float in) {
    const float out = buffer[index];
    store = out * (1.0f - damp) + store * damp;
    // Values this small would soon become denormal numbers, which many processors handle very
    // slowly.
    if (std::fabs(store) < 1e-15f) store = 0.0f;
    buffer[index] = in + store * feedback;
    if (++index == buffer.size()) index = 0;
    return out;
  }
};

struct Allpass {
  std::vector<float> buffer;
  std::size_t index = 0;
  // Turns one pulse into a dense train: an input of 1 gives −1 at once, then 1, 0.5, 0.25 … one
  // buffer length apart.
  float process(float in) {
    const float delayed = buffer[index];
    float next = in + delayed * 0.5f;
    if (std::fabs(next) < 1e-15f) next = 0.0f;
    buffer[index] = next;
    if (++index == buffer.size()) index = 0;
    return delayed - in;
  }
};

void reverb(const StereoBus& send, StereoBus& out) {
  const int combDelays[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const int allpassDelays[4] = {556, 441, 341, 225};
  const int spread = 23;
  std::vector<Comb> combs[2];
  std::vector<Allpass> allpasses[2];
  for (int side = 0; side < 2; ++side) {
    for (int d : combDelays) {
      Comb c;
      // The right side's delays are 23 samples longer, so the two sides ring differently although
      // both are fed the same mono sum.
      c.buffer.assign(static_cast<std::size_t>(d + side * spread), 0.0f);
      c.feedback = 0.86f;
      c.damp = 0.3f;
      combs[side].push_back(std::move(c));
    }
    for (int d : allpassDelays) {
      Allpass a;
      a.buffer.assign(static_cast<std::size_t>(d + side * spread), 0.0f);
      allpasses[side].push_back(std::move(a));
    }
  }
  const std::size_t frames = send.left.size();
  out.left.assign(frames, 0.0f);
  out.right.assign(frames, 0.0f);
  for (std::size_t i = 0; i < frames; ++i) {
    // The combs build up a lot of level: a steady 1 grows to 1 / (1 − 0.86) ≈ 7.1 in each and
    // about 57 in the sum of eight, which 0.015 brings back to about 0.86.
    const float in = (send.left[i] + send.right[i]) * 0.015f;
    float wet[2];
    for (int side = 0; side < 2; ++side) {
      float sum = 0;
      // The combs run side by side on the same input; the all-passes run one after another on
      // their sum.
      for (Comb& c : combs[side]) sum += c.process(in);
      for (Allpass& a : allpasses[side]) sum = a.process(sum);
      wet[side] = sum;
    }
    // Full width: each side mostly its own reverb.
    out.left[i] = wet[0] * 0.9f + wet[1] * 0.1f;
    out.right[i] = wet[1] * 0.9f + wet[0] * 0.1f;
  }
}

// Ping-pong echo, a dotted eighth at the main tempo, darkened each repeat.
void echo(const StereoBus& send, StereoBus& out) {
  const std::size_t delay = static_cast<std::size_t>(std::llround(0.366 * kSampleRate));
  const std::size_t frames = send.left.size();
  out.left.assign(frames, 0.0f);
  out.right.assign(frames, 0.0f);
  std::vector<float> lineLeft(frames, 0.0f), lineRight(frames, 0.0f);
  float toneLeft = 0, toneRight = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const float backLeft = i >= delay ? lineLeft[i - delay] : 0.0f;
    const float backRight = i >= delay ? lineRight[i - delay] : 0.0f;
    // Each line is fed from the other one, which makes the repeats change sides. Leaving the
    // smoothing aside, a left pulse of 1 returns left at 0.366 s, right at 0.732 s with 0.42 and
    // left again at 1.098 s with 0.18.
    toneLeft += 0.35f * (backRight - toneLeft);
    toneRight += 0.35f * (backLeft - toneRight);
    lineLeft[i] = send.left[i] + 0.42f * toneLeft;
    lineRight[i] = send.right[i] * 0.3f + 0.42f * toneRight;
    out.left[i] = backLeft;
    out.right[i] = backRight;
  }
}

// Look-ahead peak limiter: the gain never lets a sample pass `ceiling`,
// falls at once before a peak arrives and recovers over ≈ 80 ms.
void limit(std::vector<float>& left, std::vector<float>& right, float ceiling) {
  const std::size_t look = static_cast<std::size_t>(0.004 * kSampleRate);
  const std::size_t frames = left.size();
  const float recover = 1.0f - std::exp(-1.0f / (0.08f * kSampleRate));
  std::vector<float> level(frames);
  // The louder side sets one gain for both, so limiting does not shift the stereo image.
  for (std::size_t i = 0; i < frames; ++i) level[i] = std::max(std::fabs(left[i]), std::fabs(right[i]));
  // Sliding maximum over [i, i + look] with a monotonic queue.
  std::deque<std::size_t> window;
  float gain = 1.0f;
  std::size_t ahead = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    // The queue holds indices whose levels fall from front to back. A sample at least as loud as
    // earlier ones removes them, since they can no longer be the maximum, so the front is the
    // loudest in the window. It is never empty here, because frame i or a later one at least as
    // loud is still in it.
    while (ahead < frames && ahead <= i + look) {
      while (!window.empty() && level[window.back()] <= level[ahead]) window.pop_back();
      window.push_back(ahead++);
    }
    while (window.front() < i) window.pop_front();
    const float peak = level[window.front()];
    const float target = peak > ceiling ? ceiling / peak : 1.0f;
    // A drop is taken over in full and a rise in small steps. With a ceiling of 1, a peak of 1.25
    // pulls the gain to 0.8 at least 176 samples before it arrives, and holds it there until the
    // peak has passed.
    gain = std::min(target, gain + (1.0f - gain) * recover);
    left[i] *= gain;
    right[i] *= gain;
  }
}

}  // namespace

std::vector<float> mixDown(Mixer& m, double fadeStart, double peak) {
  StereoBus wet, echoes;
  // Has to run before the reverb, which takes the echoes as part of its input.
  echo(m.echoSend, echoes);
  // The echoes also feed the reverb, so they sit in the same room.
  for (std::size_t i = 0; i < echoes.left.size(); ++i) {
    m.reverbSend.left[i] += 0.5f * echoes.left[i];
    m.reverbSend.right[i] += 0.5f * echoes.right[i];
  }
  reverb(m.reverbSend, wet);
  const std::size_t frames = static_cast<std::size_t>(m.frames);
  std::vector<float> left(frames), right(frames);
  // One-pole high-pass at ≈ 20 Hz removes offset and rumble.
  const float hp = std::exp(-kTwoPi * 20.0 / kSampleRate);
  float prevInL = 0, prevInR = 0, prevOutL = 0, prevOutR = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const float inL = m.dry.left[i] + wet.left[i] + 0.55f * echoes.left[i];
    const float inR = m.dry.right[i] + wet.right[i] + 0.55f * echoes.right[i];
    // Only changes of the input get through: a constant offset cancels in inL − prevInL, and what
    // is left of it in the output decays by `hp` per sample.
    prevOutL = hp * (prevOutL + inL - prevInL);
    prevOutR = hp * (prevOutR + inR - prevInR);
    prevInL = inL;
    prevInR = inR;
    left[i] = prevOutL;
    right[i] = prevOutR;
  }
  // Drive the loudest hits about 3 dB into the limiter, then normalise.
  float loudest = 0;
  for (std::size_t i = 0; i < frames; ++i) loudest = std::max({loudest, std::fabs(left[i]), std::fabs(right[i])});
  if (loudest > 0) {
    // Brings the loudest sample to 1 / 0.7 ≈ 1.43, whatever the level of the mix. A silent piece
    // skips this step, as it would divide by zero.
    const float drive = 1.0f / (0.7f * loudest);
    for (std::size_t i = 0; i < frames; ++i) {
      left[i] *= drive;
      right[i] *= drive;
    }
    limit(left, right, 1.0f);
  }
  const std::int64_t fadeFrom = frameAt(fadeStart);
  // A fade start past the end leaves the signal unchanged, and one before 0 begins partway down
  // the curve. The fade comes after the limiter, which would otherwise react to the falling level.
  for (std::int64_t i = std::max<std::int64_t>(0, fadeFrom); i < m.frames; ++i) {
    const double x = static_cast<double>(i - fadeFrom) / static_cast<double>(m.frames - fadeFrom);
    const float g = static_cast<float>(0.5 + 0.5 * std::cos(kPi * x));
    left[static_cast<std::size_t>(i)] *= g;
    right[static_cast<std::size_t>(i)] *= g;
  }
  // Measured again because limiter and fade have changed the level; this way the final peak is
  // exact up to rounding. Silence gets scale 0 and stays silent.
  loudest = 0;
  for (std::size_t i = 0; i < frames; ++i) loudest = std::max({loudest, std::fabs(left[i]), std::fabs(right[i])});
  const float scale = loudest > 0 ? static_cast<float>(peak) / loudest : 0.0f;
  std::vector<float> out(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    // Frame i takes places 2i (left) and 2i + 1 (right).
    out[2 * i] = left[i] * scale;
    out[2 * i + 1] = right[i] * scale;
  }
  return out;
}

}  // namespace assetgen
