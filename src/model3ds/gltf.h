#pragma once
// glTF 2.0 output of a loaded 3DS model: meshes with the loader's normals,
// materials mapped to metallic-roughness, the key-frame hierarchy as nodes
// with pivots and animations, instances, cameras and lights
// (KHR_lights_punctual). writeGltf works in memory; writeGltfFile is the
// thin layer that reads textures and writes files.
//
// Axes and units: 3DS is Z-up, glTF Y-up; every position, direction and
// rotation is turned by (x, y, z) -> (x, z, -y) (a rotation of -90 degrees
// about X, so nothing is mirrored) and every length multiplied by
// GltfOptions::scale (metres per file unit; 3DS files do not record theirs).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model3ds/model3ds.h"

struct GltfOptions {
  bool binary = true;             // one .glb with images embedded; else .gltf + .bin + images beside
  double scale = 1.0;             // metres per file unit; finite and > 0
  double framesPerSecond = 30.0;  // key-frame times are frame / framesPerSecond seconds
  std::string bufferUri = "model.bin";  // text form: the name the JSON gives the .bin
  // The bytes of an image the model names (by its base name as the file
  // holds it); false when there is none. Unset: every texture is missing.
  std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)> readImage;
};

// A file of the text form to write beside the .gltf.
struct GltfFile {
  std::string name;  // as the JSON refers to it: letters, digits, '.', '_' and '-' only
  std::vector<uint8_t> bytes;
};

// What was written, and what was left out, in counts.
struct GltfSummary {
  size_t meshes = 0;          // glTF meshes (3DS meshes with faces)
  size_t nodes = 0;
  size_t materials = 0;
  size_t textures = 0;        // images written
  size_t animatedNodes = 0;   // nodes with at least one animation channel
  uint32_t lastFrame = 0;     // the last key frame of any channel
  size_t cameras = 0;
  size_t lights = 0;
  std::vector<std::string> leftOut;  // e.g. "1 texture not found", "2 camera tracks"
};

struct GltfOutput {
  std::vector<uint8_t> glb;        // binary form: the whole .glb
  std::string json;                // text form: the .gltf
  std::vector<uint8_t> buffer;     // text form: the .bin (empty when nothing needs one)
  std::vector<GltfFile> images;    // text form: the images the JSON refers to
  std::vector<std::string> warnings;  // the load's warnings, then the writer's
  GltfSummary summary;
};

// Writes a model that Model3ds::load or loadFromMemory returned (true).
// Never fails: what cannot be written is left out and named in warnings.
// source names the model in the writer's warnings.
GltfOutput writeGltf(const Model3ds& model, const std::string& source, const GltfOptions& options);

// The file layer: writes the model as outPath, a .glb or a .gltf (then the
// .bin and images beside it), reading textures from modelPath's folder (a
// name is matched without regard to case; only the base name of what the
// file names is used, so no texture is read from elsewhere). False, with
// error naming the file and the fault, when outPath has another ending or
// cannot be written; output holds what was converted either way.
bool writeGltfFile(const Model3ds& model, const std::string& modelPath, const std::string& outPath,
                   GltfOptions options, GltfOutput& output, std::string& error);

// "wrote OUT: 3 meshes, 5 nodes, ...; left out: ..." for a command's report.
std::string gltfSummaryLine(const std::string& outPath, const GltfOutput& output);
