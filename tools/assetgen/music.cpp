#include "assetgen/music.h"

#include <array>
#include <cmath>

#include "assetgen/music_timeline.h"
#include "assetgen/synth.h"
#include "assetgen/vorbis_encode.h"

namespace assetgen {

namespace {

// A chord: the bass root and a four-note voicing for the pad (MIDI notes).
struct Chord {
  int bass;
  std::array<int, 4> voicing;
};

const Chord kAm{45, {57, 60, 64, 69}};
const Chord kAm9{45, {55, 59, 60, 64}};
const Chord kF{41, {53, 57, 60, 65}};
const Chord kFmaj7{41, {53, 57, 60, 64}};
const Chord kDm9{38, {53, 57, 60, 64}};
const Chord kC{48, {55, 60, 64, 67}};
const Chord kG{43, {55, 59, 62, 67}};
const Chord kG6{43, {55, 59, 62, 64}};
const Chord kEm{40, {55, 59, 64, 67}};
const Chord kE{40, {56, 59, 64, 68}};
const Chord kEsus4{40, {57, 59, 64, 69}};
const Chord kA{45, {57, 61, 64, 69}};

struct ChordSpan {
  double bar, bars;
  const Chord* chord;
};

// The harmony, bar by bar (see music_timeline.h for where bars fall).
const ChordSpan kChart[] = {
    // Opening while the iris opens (bars −7 … −1, 0 … 13 s).
    {-7, 2, &kAm}, {-5, 2, &kF}, {-3, 1, &kC}, {-2, 1, &kG}, {-1, 0.5, &kEsus4}, {-0.5, 0.5, &kE},
    // The beat enters with the growing ribbons (bar 0 = 13 s).
    {0, 1, &kAm}, {1, 1, &kF}, {2, 1, &kC}, {3, 1, &kG}, {4, 1, &kAm}, {5, 1, &kF}, {6, 1, &kC}, {7, 1, &kG},
    // The melody enters as the water rises (bar 8 ≈ 28.6 s).
    {8, 1, &kAm}, {9, 1, &kF},
    // The build while the ribbons shrink, onto the red flash (bar 14 ≈ 40.3 s).
    {10, 1, &kC}, {11, 1, &kG}, {12, 1, &kF}, {13, 1, &kE}, {14, 1, &kAm},
    // The calm black passage: glow ring and rosettes (bars 15 … 19).
    {15, 1, &kFmaj7}, {16, 1, &kAm9}, {17, 1, &kDm9}, {18, 1, &kFmaj7}, {19, 1, &kG6},
    // The background turns white (bar 20 ≈ 53.8 s).
    {20, 1, &kC}, {21, 1, &kEm}, {22, 0.5, &kF}, {22.5, 0.5, &kG},
    // The closing pictures (bars 23, 25, 27.5) and the iris closing.
    {23, 1, &kC}, {24, 1, &kG}, {25, 1, &kAm}, {26, 1, &kF}, {27, 0.5, &kG}, {27.5, 3, &kA},
};

double at(double bar) { return secondsAtBar(bar); }

// Lead-line notes: bar, beat within the bar, length in beats, MIDI note.
struct Note {
  double bar, beat, beats;
  int midi;
};

const Note kTheme[] = {
    // Bars 8 … 14, over Am F C G F E → Am.
    {8, 0, 1, 69}, {8, 1, 1, 72}, {8, 2, 1.5, 76}, {8, 3.5, 0.5, 74},
    {9, 0, 1.5, 72}, {9, 1.5, 0.5, 74}, {9, 2, 1, 72}, {9, 3, 1, 69},
    {10, 0, 1, 67}, {10, 1, 1, 72}, {10, 2, 1.5, 76}, {10, 3.5, 0.5, 79},
    {11, 0, 1.5, 74}, {11, 1.5, 0.5, 71}, {11, 2, 1, 74}, {11, 3, 1, 79},
    {12, 0, 2, 81}, {12, 2, 1, 79}, {12, 3, 1, 77},
    {13, 0, 2, 76}, {13, 2, 1, 80}, {13, 3, 1, 83},
    {14, 0, 3, 81},
    // The closing, over C G Am F G → A major.
    {23, 0, 1.5, 76}, {23, 1.5, 0.5, 74}, {23, 2, 1, 72}, {23, 3, 1, 67},
    {24, 0, 1.5, 74}, {24, 1.5, 0.5, 71}, {24, 2, 1, 67}, {24, 3, 1, 74},
    {25, 0, 1, 72}, {25, 1, 1, 76}, {25, 2, 2, 81},
    {26, 0, 1, 81}, {26, 1, 1, 79}, {26, 2, 1, 77}, {26, 3, 1, 76},
    {27, 0, 1, 74}, {27, 1, 1, 71}, {27, 2, 7, 73},
};

// One rosette grows in every scene second from scene 44 (bar 16), each
// greeted by a bell note.
const int kRosetteNotes[13] = {76, 81, 77, 81, 84, 88, 86, 83, 84, 88, 83, 79, 81};

void writeHarmony(Mixer& m) {
  for (const ChordSpan& span : kChart) {
    const double startBar = span.bar, endBar = span.bar + span.bars;
    double gain = 0.05, brightness = 1600, attack = 0.5, release = 1.2;
    if (startBar < 0) {
      gain = 0.085;
      brightness = 700 + 150 * (startBar + 7);
      attack = startBar == -7 ? 5.0 : 1.2;
    } else if (startBar < 10) {
      gain = 0.04;
    } else if (startBar < 14) {
      gain = 0.045 + 0.006 * (startBar - 10);
      brightness = 1800 + 700 * (startBar - 10);
    } else if (startBar < 15) {
      gain = 0.08;
      brightness = 4500;
      attack = 0.01;
      release = 2.5;
    } else if (startBar < 20) {
      gain = 0.09;
      brightness = 650 + 90 * (startBar - 15);
      attack = 1.5;
      release = 2.0;
    } else if (startBar < 23) {
      gain = 0.058;
      brightness = 1400 + 600 * (startBar - 20);
      attack = 0.8;
    } else if (startBar < 27.5) {
      gain = 0.05;
      brightness = 2200;
    } else {
      gain = 0.07;
      brightness = 1500;
      attack = 0.3;
      release = 3.5;
    }
    for (std::size_t k = 0; k < span.chord->voicing.size(); ++k) {
      const Placement where{-0.45 + 0.3 * static_cast<double>(k), 0.45, 0.0};
      addPad(m, at(startBar), at(endBar) + 0.05, span.chord->voicing[k], gain, brightness, attack, release, where);
    }
  }
}

void writeBass(Mixer& m) {
  for (const ChordSpan& span : kChart) {
    const int root = span.chord->bass;
    const double bar = span.bar;
    if (bar < -5) continue;
    if (bar < 0) {  // long soft notes under the opening
      addBass(m, at(bar), at(bar + span.bars), root, 0.16, 220, 0.8);
    } else if (bar < 14) {  // driving eighths
      const int pattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};
      const double level = bar < 10 ? 0.22 : 0.22 + 0.015 * (bar - 10);
      for (int e = 0; e < 8 * span.bars; ++e) {
        const double beat = e * 0.5;
        addBass(m, at(bar + beat / 4), at(bar + (beat + 0.36) / 4), root + pattern[e % 8], level,
                bar < 10 ? 480 : 480 + 120 * (bar - 10));
      }
    } else if (bar < 15) {  // the flash: one deep held note
      addBass(m, at(bar), at(bar + 0.9), root - 12, 0.4, 300);
    } else if (bar < 20) {  // calm: whole notes
      addBass(m, at(bar), at(bar + span.bars) - 0.05, root - 12, 0.22, 200, 0.3);
    } else if (bar < 23) {  // white: halves, then eighths into the closing
      for (int h = 0; h < 2 * span.bars; ++h) {
        addBass(m, at(bar + h * 0.5), at(bar + h * 0.5 + 0.45), root - (h % 2 ? 0 : 12), 0.2, 320);
      }
    } else if (bar < 27.5) {  // closing: quarters with an eighth pickup
      const double beats[] = {0, 1, 2, 3, 3.5};
      const int octave[] = {-12, 0, -12, 0, 0};
      for (int i = 0; i < 5; ++i) {
        if (beats[i] >= 4 * span.bars) break;
        addBass(m, at(bar + beats[i] / 4), at(bar + (beats[i] + 0.4) / 4), root + octave[i], 0.2, 420);
      }
    } else {  // the last chord
      addBass(m, at(bar), at(bar + 2.2), root - 12, 0.28, 260, 0.05);
    }
  }
}

void writeArpeggios(Mixer& m) {
  for (const ChordSpan& span : kChart) {
    const double bar = span.bar;
    if (bar < -5 || (bar >= 14 && bar < 20) || bar >= 27.5) continue;
    const auto& v = span.chord->voicing;
    const int notes[8] = {v[0] + 12, v[1] + 12, v[2] + 12, v[3] + 12, v[1] + 24, v[3] + 12, v[2] + 12, v[1] + 12};
    const double step = bar < -3 ? 1.0 : 0.5;  // quarters at first, then eighths
    const double gain = bar < 0 ? 0.065 : bar >= 20 && bar < 23 ? 0.045 : 0.055;
    int i = 0;
    for (double beat = 0; beat < 4 * span.bars - 1e-9; beat += step, ++i) {
      const double accent = (i % 4 == 0) ? 1.2 : 1.0;
      addBell(m, at(bar + beat / 4), notes[i % 8], gain * accent, 0.45, 2.0, 1.6,
              Placement{i % 2 ? 0.4 : -0.4, 0.35, 0.18});
    }
  }
  // The last chord rolls up like a harp and rings out.
  const int roll[] = {57, 61, 64, 69, 73, 76, 81, 85, 88};
  for (int i = 0; i < 9; ++i) {
    addBell(m, at(27.5) + 0.16 * i, roll[i], 0.07, 1.6, 3.5, 1.3, Placement{-0.5 + 0.125 * i, 0.5, 0.2});
  }
}

void writeLead(Mixer& m) {
  for (const Note& n : kTheme) {
    const double start = n.bar + n.beat / 4, end = n.bar + (n.beat + n.beats * 0.92) / 4;
    addLead(m, at(start), at(end), n.midi, n.bar < 20 ? 0.085 : 0.075, Placement{0.0, 0.3, 0.28});
  }
}

void writeEffects(Mixer& m) {
  // Risers into the beat, the flash and the closing.
  addRiser(m, at(-1), at(0), 0.09);
  addRiser(m, at(12), at(14), 0.16);
  addRiser(m, at(22), at(23), 0.08);
  // The flash: a deep boom, a crash and the chord struck on bells.
  addKick(m, at(14), 1.0, 0.9);
  for (int note : {57, 64, 69, 72, 76}) addBell(m, at(14), note, 0.06, 2.2, 3.5, 1.2, Placement{0.0, 0.6, 0.0});
  // The glow ring opens (scene 43 … 44.25): a shimmer swells with it.
  addShimmer(m, at(15.5), demoTimeAtScene(44.25), 2.2, {76, 81, 84, 88, 93}, 0.03);
  // One bell per rosette, every scene second from 44.
  for (int r = 0; r < 13; ++r) {
    addBell(m, at(16 + 0.5 * r), kRosetteNotes[r], 0.15, 1.3, 3.5, 2.0,
            Placement{r % 2 ? 0.5 : -0.5, 0.6, 0.3});
  }
  // The background turns white (scene 52 … 55.3): a bright swell.
  addShimmer(m, at(20), demoTimeAtScene(55.3), 2.5, {79, 84, 88, 91}, 0.02);
}

void writeDrums(Mixer& m) {
  // Crashes on the section starts.
  addCrash(m, at(0), 0.35);
  addCrash(m, at(8), 0.3);
  addCrash(m, at(14), 0.55);
  addCrash(m, at(23), 0.3);
  addCrash(m, at(25), 0.22);
  addCrash(m, at(27.5), 0.25);
  // The groove and the build: four on the floor, backbeat, hats.
  for (int bar = 0; bar < 14; ++bar) {
    for (int beat = 0; beat < 4; ++beat) {
      const double b = bar + beat / 4.0;
      addKick(m, at(b), 0.75);
      if (beat % 2 == 1 && bar < 12) addSnare(m, at(b), 0.5);
      addHat(m, at(b + 0.125), 0.14, bar % 2 == 1 && beat == 3);
      if (bar >= 4) addHat(m, at(b), 0.05, false);
      if (bar >= 10) {
        addHat(m, at(b + 0.0625), 0.04, false);
        addHat(m, at(b + 0.1875), 0.04, false);
      }
    }
  }
  // Snare run in eighths, then sixteenths, into the flash.
  for (int i = 0; i < 8; ++i) addSnare(m, at(12 + i / 8.0), 0.25 + 0.03 * i);
  for (int i = 0; i < 16; ++i) addSnare(m, at(13 + i / 16.0), 0.3 + 0.03 * i);
  // The calm: a soft ticking from bar 18, a heartbeat kick in bar 19.
  for (int e = 0; e < 16; ++e) addHat(m, at(18 + e / 8.0), 0.03 + 0.003 * e, false);
  addKick(m, at(19), 0.45, 0.4);
  addKick(m, at(19.5), 0.45, 0.4);
  // The white: a light half-time beat and a fill into the closing.
  for (int bar = 20; bar < 23; ++bar) {
    addKick(m, at(bar), 0.65);
    addKick(m, at(bar + 0.5), 0.55);
    for (int e = 0; e < 8; ++e) addHat(m, at(bar + e / 8.0 + 0.0625), 0.08, false);
  }
  for (double beat : {1.0, 3.0, 3.5}) addSnare(m, at(22 + beat / 4), 0.35);
  // The closing: half-time groove under the pictures.
  for (int bar = 23; bar < 27; ++bar) {
    addKick(m, at(bar), 0.8);
    addKick(m, at(bar + 0.625), 0.6);
    addSnare(m, at(bar + 0.5), 0.45);
    for (int e = 0; e < 8; ++e) addHat(m, at(bar + e / 8.0), e % 2 ? 0.1 : 0.06, e == 7);
  }
  addKick(m, at(27), 0.7);
  for (int i = 0; i < 4; ++i) addSnare(m, at(27 + i / 8.0), 0.2 + 0.05 * i);
  addKick(m, at(27.5), 0.7, 0.8);
}

}  // namespace

std::vector<float> renderMusic() {
  Mixer mixer = makeMixer(kMusicSeconds);
  writeHarmony(mixer);
  writeBass(mixer);
  writeArpeggios(mixer);
  writeLead(mixer);
  writeEffects(mixer);
  writeDrums(mixer);
  // The show has faded out by ≈ 76.9 s; the file fades its tail from 79 s.
  return mixDown(mixer, 79.0, kMusicPeak);
}

bool generateMusic(std::vector<std::uint8_t>& ogg, std::string& error) {
  const std::vector<float> samples = renderMusic();
  VorbisSettings settings;
  settings.channels = 2;
  settings.sampleRate = kSampleRate;
  settings.quality = 0.5f;
  settings.tags = {"Merivane", "Halvo", "Zentrova"};
  return encodeVorbis(samples, settings, ogg, error);
}

}  // namespace assetgen
