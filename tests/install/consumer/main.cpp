// Loads one .3ds file with the installed loader, prints what it holds and
// converts it to glTF in memory with the installed writer.
#include <cstdio>

#include <zentrova/model3ds/gltf.h>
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
  const GltfOutput gltf = writeGltf(model, argv[1], GltfOptions());
  if (gltf.glb.size() < 12 || gltf.glb[0] != 'g' || gltf.glb[1] != 'l' || gltf.glb[2] != 'T' || gltf.glb[3] != 'F') {
    std::fprintf(stderr, "%s: the glTF writer wrote no .glb\n", argv[1]);
    return 1;
  }
  std::printf("meshes %zu faces %zu materials %zu nodes %zu\n", model.meshes.size(), faces, model.materials.size(),
              model.nodes.size());
  return 0;
}
