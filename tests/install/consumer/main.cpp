// Loads one .3ds file with the installed loader and prints what it holds.
#include <cstdio>

#include <zentrova/model3ds/model3ds.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: model3ds_consumer FILE.3ds\n");
    return 2;
  }
  Model3ds model;
  if (!model.load(argv[1])) {
    std::fprintf(stderr, "%s\n", model.diagnostics.error.c_str());
    return 1;
  }
  size_t faces = 0;
  for (const Mesh& mesh : model.meshes) faces += mesh.faces.size();
  std::printf("meshes %zu faces %zu materials %zu nodes %zu\n", model.meshes.size(), faces, model.materials.size(),
              model.nodes.size());
  return 0;
}
