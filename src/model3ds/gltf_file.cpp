// The writer's file layer: textures read from beside the model, the .glb or
// the .gltf with its .bin and images written.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "model3ds/gltf.h"

namespace fs = std::filesystem;

namespace {

// Images larger than this are not read (no file may make the writer hold
// more than it can be asked to embed).
constexpr uintmax_t kMaxImageBytes = uintmax_t{256} << 20;

bool sameWithoutCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool readWhole(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  const uintmax_t size = fs::file_size(path, error);
  if (error || size > kMaxImageBytes) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "rb"), &std::fclose);
  if (!file) return false;
  bytes.resize(static_cast<size_t>(size));
  return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

// The file named name in folder: the exact name first, else one that
// differs only in case (old files name their textures in capitals).
bool findImage(const fs::path& folder, const std::string& name, std::vector<uint8_t>& bytes) {
  if (readWhole(folder / fs::u8path(name), bytes)) return true;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (sameWithoutCase(it->path().filename().u8string(), name)) return readWhole(it->path(), bytes);
  return false;
}

bool writeWhole(const fs::path& path, const void* data, size_t size, std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "wb"), &std::fclose);
  if (!file || (size != 0 && std::fwrite(data, 1, size, file.get()) != size) || std::fflush(file.get()) != 0) {
    error = path.u8string() + ": cannot write: " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string lowerExtension(const fs::path& path) {
  std::string ext = path.extension().u8string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

bool writeGltfFile(const Model3ds& model, const std::string& modelPath, const std::string& outPath,
                   GltfOptions options, GltfOutput& output, std::string& error) {
  const fs::path out = fs::u8path(outPath);
  const std::string ext = lowerExtension(out);
  if (ext != ".glb" && ext != ".gltf") {
    error = outPath + ": the output must end in .glb or .gltf";
    return false;
  }
  options.binary = ext == ".glb";
  fs::path binPath = out;
  binPath.replace_extension(".bin");
  options.bufferUri = binPath.filename().u8string();
  const fs::path folder = fs::u8path(modelPath).parent_path();
  options.readImage = [folder](const std::string& name, std::vector<uint8_t>& bytes) {
    return findImage(folder.empty() ? fs::path(".") : folder, name, bytes);
  };
  output = writeGltf(model, modelPath, options);
  if (options.binary) return writeWhole(out, output.glb.data(), output.glb.size(), error);
  if (!writeWhole(out, output.json.data(), output.json.size(), error)) return false;
  if (!output.buffer.empty() && !writeWhole(binPath, output.buffer.data(), output.buffer.size(), error)) return false;
  const fs::path outFolder = out.parent_path().empty() ? fs::path(".") : out.parent_path();
  for (const GltfFile& image : output.images) {
    const fs::path target = outFolder / fs::u8path(image.name);
    std::error_code same;
    // Beside the model already (the same file): nothing to write.
    if (fs::exists(target, same) && fs::file_size(target, same) == image.bytes.size()) {
      std::vector<uint8_t> present;
      if (readWhole(target, present) && present == image.bytes) continue;
    }
    if (!writeWhole(target, image.bytes.data(), image.bytes.size(), error)) return false;
  }
  return true;
}
