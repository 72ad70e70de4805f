// The node hierarchy of the glTF document: key-frame object nodes with their
// pivots and animation, meshes without a node, cameras and lights.
#include <algorithm>
#include <cmath>
#include <map>

#include "geometry/pi.h"
#include "model3ds/gltf_build.h"

namespace {

constexpr uint16_t kObjectNode = 0xB002;

bool isDummy(const SceneNode& node) { return node.name == "$$$DUMMY"; }

int meshNamed(const Model3ds& model, const std::string& name) {
  for (size_t i = 0; i < model.meshes.size(); ++i)
    if (model.meshes[i].name() == name) return static_cast<int>(i);
  return -1;
}

// One animation sampler's keys: times in seconds, strictly increasing, and
// the values (components per key).
struct Samples {
  std::vector<float> times;
  std::vector<float> values;
  // Appends a key unless its time does not come after the last one (keys out
  // of frame order, or frames too close for a float time); false then.
  bool add(float time, std::initializer_list<double> value) {
    if (!times.empty() && !(time > times.back())) return false;
    times.push_back(time);
    for (double v : value) values.push_back(static_cast<float>(v));
    return true;
  }
};

// The absolute rotations of a 3DS rotation track: each key turns on from the
// one before (its axis as RotationKey stores it, the file's negated). glTF
// interpolates between keys along the shorter arc, so a key turning by more
// than a quarter turn gets in-between samples along its own axis: LINEAR
// then turns exactly as the keys say, whole turns included.
Samples rotationSamples(GltfBuild& build, const std::vector<RotationKey>& keys, double fps, Quat& first,
                        size_t& dropped) {
  Samples out;
  Quat current{0, 0, 0, 1};
  uint32_t lastFrame = 0;
  for (size_t k = 0; k < keys.size(); ++k) {
    const RotationKey& key = keys[k];
    const double angle = build.clean(key.angle);
    const double ax = build.clean(key.axisX), ay = build.clean(key.axisY), az = build.clean(key.axisZ);
    if (k != 0 && key.frame <= lastFrame) {
      ++dropped;
      continue;
    }
    const Quat before = current;
    current = multiply(current, axisAngle(ax, ay, az, angle));
    if (k == 0) {
      first = GltfBuild::rotation(current);
      out.add(static_cast<float>(key.frame / fps), {first[0], first[1], first[2], first[3]});
      lastFrame = key.frame;
      continue;
    }
    const int pieces = static_cast<int>(std::min(64.0, std::max(1.0, std::ceil(std::fabs(angle) / (kPi / 2) - 1e-6))));
    for (int j = 1; j <= pieces; ++j) {
      const double fraction = double(j) / pieces;
      const Quat q = GltfBuild::rotation(j == pieces ? current : multiply(before, axisAngle(ax, ay, az, angle * fraction)));
      const double frame = lastFrame + (double(key.frame) - lastFrame) * fraction;
      out.add(static_cast<float>(frame / fps), {q[0], q[1], q[2], q[3]});
    }
    lastFrame = key.frame;
  }
  return out;
}

// Position or scale keys, converted by convert.
template <typename Convert>
Samples vectorSamples(const std::vector<PositionKey>& keys, double fps, Convert convert, Vec3d& first,
                      size_t& dropped) {
  Samples out;
  for (size_t k = 0; k < keys.size(); ++k) {
    const Vec3d v = convert(keys[k]);
    if (k == 0) first = v;
    if (k != 0 && keys[k].frame <= keys[k - 1].frame) {
      ++dropped;
      continue;
    }
    if (!out.add(static_cast<float>(keys[k].frame / fps), {v[0], v[1], v[2]})) ++dropped;
  }
  return out;
}

struct Animation {
  Json channels = Json::array();
  Json samplers = Json::array();
};

// Adds a channel when the track moves (two keys or more); returns whether it did.
bool addChannel(GltfBuild& build, Animation& animation, const Samples& samples, int node, const char* path,
                const char* type, int components) {
  if (samples.times.size() < 2) return false;
  const int input = build.addFloats(samples.times, "SCALAR", 1, 0, true);
  const int output = build.addFloats(samples.values, type, components, 0, false);
  animation.samplers.push_back({{"input", input}, {"interpolation", "LINEAR"}, {"output", output}});
  animation.channels.push_back(
      {{"sampler", animation.samplers.size() - 1}, {"target", {{"node", node}, {"path", path}}}});
  return true;
}

std::string countText(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A pose at eye looking at target (3DS coordinates), turned by roll degrees
// about its view direction; glTF cameras and spotlights look down their -Z.
struct Pose {
  Vec3d translation;
  Quat rotation;
};

Pose lookAt(GltfBuild& build, const Vec3f& eye, const Vec3f& target, double roll) {
  const Vec3d from = build.point(eye.x, eye.y, eye.z), to = build.point(target.x, target.y, target.z);
  Vec3d forward = normalized({to[0] - from[0], to[1] - from[1], to[2] - from[2]});
  if (!(std::fabs(forward[0]) + std::fabs(forward[1]) + std::fabs(forward[2]) > 0)) forward = {0, 0, -1};
  const Vec3d z{-forward[0], -forward[1], -forward[2]};
  Vec3d up{0, 1, 0};
  if (std::fabs(z[1]) > 0.999) up = {0, 0, -1};
  Vec3d x = normalized(cross(up, z));
  Vec3d y = cross(z, x);
  const double r = build.clean(roll) * kPi / 180.0;
  const Vec3d xr{x[0] * std::cos(r) + y[0] * std::sin(r), x[1] * std::cos(r) + y[1] * std::sin(r),
                 x[2] * std::cos(r) + y[2] * std::sin(r)};
  y = cross(z, xr);
  x = xr;
  return {from, fromAxes(x, y, z)};
}

Json lookAtNode(GltfBuild& build, const std::string& name, const Vec3f& eye, const Vec3f& target, double roll) {
  const Pose pose = lookAt(build, eye, target, roll);
  const Vec3d& t = pose.translation;
  const Quat& q = pose.rotation;
  return {{"name", name}, {"translation", {t[0], t[1], t[2]}}, {"rotation", {q[0], q[1], q[2], q[3]}}};
}

// The key-frame node of the given kind and name, or nullptr.
const SceneNode* sceneNodeOf(const Model3ds& model, uint16_t kind, const std::string& name) {
  for (const SceneNode& s : model.sceneNodes)
    if (s.kind == kind && s.name == name) return &s;
  return nullptr;
}

// Position keys read linearly at frame f, held before the first key and
// after the last; keys out of frame order are skipped. fallback without keys.
Vec3f keyedAt(const SceneNode* node, double f, const Vec3f& fallback) {
  if (node == nullptr || node->positionKeys.empty()) return fallback;
  const std::vector<PositionKey>& keys = node->positionKeys;
  const PositionKey* before = &keys[0];
  if (f <= before->frame) return {before->x, before->y, before->z};
  for (size_t k = 1; k < keys.size(); ++k) {
    const PositionKey& next = keys[k];
    if (next.frame <= before->frame) continue;
    if (f <= next.frame) {
      const double u = (f - before->frame) / (double(next.frame) - before->frame);
      return {float(before->x + (next.x - before->x) * u), float(before->y + (next.y - before->y) * u),
              float(before->z + (next.z - before->z) * u)};
    }
    before = &next;
  }
  return {before->x, before->y, before->z};
}

// At most this many samples per moving camera or light.
constexpr double kMaxLookAtSamples = 2000;

// A camera or spotlight whose position or target track moves: translation
// and rotation sampled at every frame from the first key to the last (every
// n-th frame when that would exceed kMaxLookAtSamples), the view aimed anew
// at each. Returns whether it added channels.
bool animateLookAt(GltfBuild& build, Animation& animation, int node, const SceneNode* eye,
                   const SceneNode* target, const Vec3f& eyeRest, const Vec3f& targetRest, double roll) {
  double first = 0, last = 0;
  bool any = false;
  for (const SceneNode* s : {eye, target}) {
    if (s == nullptr || s->positionKeys.size() < 2) continue;
    for (const PositionKey& k : s->positionKeys) {
      first = any ? std::min(first, double(k.frame)) : double(k.frame);
      last = any ? std::max(last, double(k.frame)) : double(k.frame);
      any = true;
    }
  }
  if (!any || !(last > first)) return false;
  const double step = std::max(1.0, std::ceil((last - first) / kMaxLookAtSamples));
  Samples moves, turns;
  for (double f = first;; f = std::min(last, f + step)) {
    const Pose pose = lookAt(build, keyedAt(eye, f, eyeRest), keyedAt(target, f, targetRest), roll);
    const float time = static_cast<float>(f / build.options.framesPerSecond);
    moves.add(time, {pose.translation[0], pose.translation[1], pose.translation[2]});
    turns.add(time, {pose.rotation[0], pose.rotation[1], pose.rotation[2], pose.rotation[3]});
    if (f >= last) break;
  }
  addChannel(build, animation, moves, node, "translation", "VEC3", 3);
  addChannel(build, animation, turns, node, "rotation", "VEC4", 4);
  build.output.summary.lastFrame = std::max(build.output.summary.lastFrame, static_cast<uint32_t>(last));
  ++build.output.summary.animatedNodes;
  return true;
}

// Returns how many camera and light key-frame nodes with a moving track
// became animation.
size_t writeCamerasAndLights(GltfBuild& build, Animation& animation) {
  size_t animated = 0;
  const Model3ds& model = build.model;
  for (const ModelCamera& c : model.cameras) {
    // 3DS gives the lens in millimetres for a 36 mm wide frame; glTF wants the
    // vertical field of view, here for that frame at 4:3 (27 mm high).
    double lens = 2400.0 / c.fieldOfView;
    if (!std::isfinite(lens) || !(lens > 0)) {
      build.warn("camera \"" + c.name() + "\": no usable lens; 50 mm assumed");
      lens = 50.0;
    }
    const double yfov = std::min(3.1, std::max(1e-4, 2.0 * std::atan(13.5 / lens)));
    const int camera = build.append(
        "cameras", {{"name", c.name()},
                    {"type", "perspective"},
                    {"perspective", {{"aspectRatio", 4.0 / 3.0}, {"yfov", yfov}, {"znear", 0.01}}}});
    Json node = lookAtNode(build, c.name(), c.position, c.target, c.roll);
    node["camera"] = camera;
    const int index = build.append("nodes", std::move(node));
    build.roots.push_back(index);
    const SceneNode* eye = sceneNodeOf(model, 0xB003, c.name());
    const SceneNode* target = sceneNodeOf(model, 0xB004, c.name());
    if (animateLookAt(build, animation, index, eye, target, c.position, c.target, c.roll))
      animated += (eye != nullptr && eye->positionKeys.size() > 1) + (target != nullptr && target->positionKeys.size() > 1);
  }
  for (const ModelLight& l : model.lights) {
    const bool spot = l.hotspot > 0 || l.falloff > 0;
    Json light = {{"name", l.name()},
                  {"type", spot ? "spot" : "point"},
                  {"color",
                   {std::min(1.0, std::max(0.0, build.clean(l.colour[0]))),
                    std::min(1.0, std::max(0.0, build.clean(l.colour[1]))),
                    std::min(1.0, std::max(0.0, build.clean(l.colour[2])))}},
                  {"intensity", 1.0}};
    if (spot) {
      // Hotspot and falloff are whole cone angles in degrees; glTF takes half
      // angles in radians, 0 <= inner < outer <= pi/2.
      const double outer = std::min(kPi / 2, std::max(1e-3, build.clean(l.falloff) * kPi / 360.0));
      const double inner = std::min(outer * 0.999, std::max(0.0, build.clean(l.hotspot) * kPi / 360.0));
      light["spot"] = {{"innerConeAngle", inner}, {"outerConeAngle", outer}};
    }
    Json& list = build.doc["extensions"]["KHR_lights_punctual"]["lights"];
    if (list.is_null()) list = Json::array();
    list.push_back(std::move(light));
    Json node = spot ? lookAtNode(build, l.name(), l.position, l.target, 0.0)
                     : Json{{"name", l.name()}, {"translation", [&] {
                              const Vec3d p = build.point(l.position.x, l.position.y, l.position.z);
                              return Json{p[0], p[1], p[2]};
                            }()}};
    node["extensions"]["KHR_lights_punctual"]["light"] = list.size() - 1;
    const int index = build.append("nodes", std::move(node));
    build.roots.push_back(index);
    if (spot) {
      const SceneNode* eye = sceneNodeOf(model, 0xB007, l.name());
      const SceneNode* target = sceneNodeOf(model, 0xB006, l.name());
      if (animateLookAt(build, animation, index, eye, target, l.position, l.target, 0.0))
        animated += (eye != nullptr && eye->positionKeys.size() > 1) + (target != nullptr && target->positionKeys.size() > 1);
    } else if (const SceneNode* omni = sceneNodeOf(model, 0xB005, l.name())) {
      Vec3d rest;
      size_t dropped = 0;
      const Samples moves = vectorSamples(
          omni->positionKeys, build.options.framesPerSecond,
          [&](const PositionKey& k) { return build.point(k.x, k.y, k.z); }, rest, dropped);
      if (addChannel(build, animation, moves, index, "translation", "VEC3", 3)) {
        ++animated;
        ++build.output.summary.animatedNodes;
        for (const PositionKey& k : omni->positionKeys)
          build.output.summary.lastFrame = std::max(build.output.summary.lastFrame, k.frame);
      }
    }
  }
  if (!model.lights.empty()) build.doc["extensionsUsed"].push_back("KHR_lights_punctual");
  build.output.summary.lights = model.lights.size();
  return animated;
}

}  // namespace

std::vector<bool> meshesWithNodes(const Model3ds& model) {
  std::vector<bool> shown(model.meshes.size(), false);
  for (const SceneNode& node : model.sceneNodes) {
    if (node.kind != kObjectNode || isDummy(node)) continue;
    const int mesh = meshNamed(model, node.name);
    if (mesh >= 0) shown[mesh] = true;
  }
  return shown;
}

void writeNodes(GltfBuild& build, const std::vector<int>& meshes, const std::vector<bool>& objectSpace) {
  const Model3ds& model = build.model;
  const double fps = build.options.framesPerSecond;
  Animation animation;
  std::map<int32_t, int> nodeOfId;  // key-frame node id -> glTF node
  size_t dropped = 0, otherTracks = 0, orphans = 0, unread = 0;
  for (const SceneNode& s : model.sceneNodes) {
    unread += s.otherTracks;
    if (s.kind != kObjectNode) {
      if (s.positionKeys.size() > 1 || s.rotationKeys.size() > 1 || s.scaleKeys.size() > 1) ++otherTracks;  // camera, target or light
      continue;
    }
    std::string name = isDummy(s) ? (s.instance.empty() ? std::string("dummy") : s.instance) : s.name;
    if (!isDummy(s) && !s.instance.empty()) name += "." + s.instance;
    Vec3d translation{0, 0, 0}, scale{1, 1, 1};
    Quat rotation{0, 0, 0, 1};
    const Samples moves = vectorSamples(
        s.positionKeys, fps, [&](const PositionKey& k) { return build.point(k.x, k.y, k.z); }, translation, dropped);
    const Samples turns = rotationSamples(build, s.rotationKeys, fps, rotation, dropped);
    const Samples sizes = vectorSamples(
        s.scaleKeys, fps,
        [&](const PositionKey& k) { return Vec3d{build.clean(k.x), build.clean(k.z), build.clean(k.y)}; }, scale,
        dropped);
    Json node = {{"name", name},
                 {"translation", {translation[0], translation[1], translation[2]}},
                 {"rotation", {rotation[0], rotation[1], rotation[2], rotation[3]}},
                 {"scale", {scale[0], scale[1], scale[2]}}};
    const int mesh = isDummy(s) ? -1 : meshNamed(model, s.name);
    const int index = build.append("nodes", std::move(node));
    if (mesh >= 0 && meshes[mesh] >= 0) {
      // The pivot: the point of the object its node turns about, in the
      // object's own frame; the mesh hangs below the node, moved by -pivot.
      const Vec3d pivot = build.point(-double(s.pivot[0]), -double(s.pivot[1]), -double(s.pivot[2]));
      if (pivot == Vec3d{0, 0, 0}) {
        build.doc["nodes"][index]["mesh"] = meshes[mesh];
      } else {
        const int holder = build.append(
            "nodes", {{"name", name + " pivot"}, {"translation", {pivot[0], pivot[1], pivot[2]}}, {"mesh", meshes[mesh]}});
        build.doc["nodes"][index]["children"].push_back(holder);
      }
    }
    // A parent must come earlier in the file: no cycle can form.
    const auto parent = s.parent >= 0 ? nodeOfId.find(s.parent) : nodeOfId.end();
    if (parent != nodeOfId.end()) {
      build.doc["nodes"][parent->second]["children"].push_back(index);
    } else {
      build.roots.push_back(index);
      if (s.parent >= 0) ++orphans;
    }
    nodeOfId.emplace(s.id, index);

    bool animated = addChannel(build, animation, moves, index, "translation", "VEC3", 3);
    animated = addChannel(build, animation, turns, index, "rotation", "VEC4", 4) || animated;
    animated = addChannel(build, animation, sizes, index, "scale", "VEC3", 3) || animated;
    if (animated) {
      ++build.output.summary.animatedNodes;
      for (const auto* keys : {&s.positionKeys, &s.scaleKeys})
        for (const PositionKey& k : *keys) build.output.summary.lastFrame = std::max(build.output.summary.lastFrame, k.frame);
      for (const RotationKey& k : s.rotationKeys)
        build.output.summary.lastFrame = std::max(build.output.summary.lastFrame, k.frame);
    }
  }
  // Meshes no key-frame node shows stand where the file puts them.
  for (size_t i = 0; i < model.meshes.size(); ++i)
    if (!objectSpace[i] && meshes[i] >= 0)
      build.roots.push_back(build.append("nodes", {{"name", model.meshes[i].name()}, {"mesh", meshes[i]}}));
  otherTracks -= std::min(otherTracks, writeCamerasAndLights(build, animation));

  if (!animation.channels.empty())
    build.append("animations", {{"name", "Take"}, {"channels", std::move(animation.channels)},
                                {"samplers", std::move(animation.samplers)}});
  if (orphans != 0)
    build.warn(countText(orphans, "object whose parent is no earlier object node (a camera, a light, or none) placed at the top",
                         "objects whose parent is no earlier object node (a camera, a light, or none) placed at the top"));
  if (dropped != 0) build.warn(countText(dropped, "key out of frame order dropped", "keys out of frame order dropped"));
  if (unread != 0)
    build.output.summary.leftOut.push_back(
        countText(unread, "roll, field-of-view, colour, morph, cone or hide track", "roll, field-of-view, colour, morph, cone and hide tracks"));
  if (otherTracks != 0)
    build.output.summary.leftOut.push_back(countText(otherTracks, "camera or light track", "camera and light tracks"));
}
