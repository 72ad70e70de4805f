// model3ds_spline_check FILE...: how far LINEAR interpolation between
// position keys (what the glTF writer writes) lies from lib3ds's evaluation
// of the same tracks as 3DS splines, at every frame between the keys; per
// file, the worst distance and its share of the model's extent. A
// measurement for docs/model3ds.md, not a test.
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/tracks.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

double worstInNodes(Lib3dsNode* node) {
  double worst = 0;
  for (; node != nullptr; node = node->next) {
    if (node->type == LIB3DS_OBJECT_NODE) {
      Lib3dsLin3Track* track = &node->data.object.pos_track;
      for (Lib3dsLin3Key* k = track->keyL; k != nullptr && k->next != nullptr; k = k->next) {
        const Lib3dsLin3Key* n = k->next;
        if (n->tcb.frame <= k->tcb.frame) continue;
        for (int f = k->tcb.frame; f <= n->tcb.frame; ++f) {
          Lib3dsVector spline;
          lib3ds_lin3_track_eval(track, spline, static_cast<float>(f));
          const double u = double(f - k->tcb.frame) / (n->tcb.frame - k->tcb.frame);
          for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::fabs(k->value[c] + (n->value[c] - k->value[c]) * u - spline[c]));
        }
      }
    }
    worst = std::max(worst, worstInNodes(node->childs));
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    Lib3dsFile* file = lib3ds_file_load(argv[i]);
    if (file == nullptr) continue;
    double extent = 0;
    for (Lib3dsMesh* m = file->meshes; m != nullptr; m = m->next)
      for (unsigned v = 0; v < m->points; ++v)
        for (int c = 0; c < 3; ++c) extent = std::max(extent, static_cast<double>(std::fabs(m->pointL[v].pos[c])));
    const double worst = worstInNodes(file->nodes);
    std::printf("%s: worst %.3g (%.2g of the model's extent %.4g)\n", argv[i], worst,
                extent > 0 ? worst / extent : 0.0, extent);
    lib3ds_file_free(file);
  }
  return 0;
}
