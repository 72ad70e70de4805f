#pragma once
// The show's default music: an original piece in A minor written for the
// show's time line (see music_timeline.h for where its bars fall).
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Length of the piece in seconds: the show ends its fade-out at ≈ 76.9 s;
// the last chord rings on to the end of the file.
constexpr double kMusicSeconds = 82.0;

// Peak level after mastering, −1 dBFS, leaving the encoder room below full
// scale.
constexpr double kMusicPeak = 0.8913;

// Renders the piece: interleaved stereo floats at 44.1 kHz, peak kMusicPeak.
std::vector<float> renderMusic();

// Renders and encodes the piece as OGG Vorbis ("music/Halvo___Merivane.ogg").
bool generateMusic(std::vector<std::uint8_t>& ogg, std::string& error);

}  // namespace assetgen
