#pragma once
// A check of the show's own files before anything is shown: the music and
// every picture, so that one message names all that are missing or bad.
#include <string>

namespace show {

// Checks, relative to the working directory (the data folder `dataDir`),
// that the music file opens and its first audio decodes, and that every
// texture file decodes.
// Returns false with `error` naming the folder and, one per line, each file
// and what is wrong with it.
bool checkShowFiles(const std::string& dataDir, std::string& error);

}  // namespace show
