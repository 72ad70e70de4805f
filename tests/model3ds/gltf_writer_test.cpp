// The glTF writer in memory: the containers, the axis and unit change,
// hierarchy and pivots, animation, materials and textures, cameras and
// lights, and damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chunk_writer.h"
#include "model3ds/gltf.h"
#include "model3ds/model3ds.h"

using nlohmann::json;

namespace {

uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// The JSON chunk of a .glb, after checking the container.
json jsonOf(const std::vector<uint8_t>& glb) {
  EXPECT_GE(glb.size(), 20u);
  EXPECT_EQ(u32At(glb, 0), 0x46546C67u);  // "glTF"
  EXPECT_EQ(u32At(glb, 4), 2u);
  EXPECT_EQ(u32At(glb, 8), glb.size());
  const uint32_t length = u32At(glb, 12);
  EXPECT_EQ(u32At(glb, 16), 0x4E4F534Au);  // "JSON"
  EXPECT_EQ(length % 4, 0u);
  return json::parse(glb.begin() + 20, glb.begin() + 20 + length);
}

// The bytes of buffer view i of a .glb.
std::vector<uint8_t> viewOf(const std::vector<uint8_t>& glb, const json& doc, int i) {
  const size_t bin = 20 + u32At(glb, 12) + 8;
  const json& view = doc["bufferViews"][i];
  const size_t offset = view.value("byteOffset", 0), length = view["byteLength"];
  return std::vector<uint8_t>(glb.begin() + bin + offset, glb.begin() + bin + offset + length);
}

std::vector<float> floatsOf(const std::vector<uint8_t>& glb, const json& doc, int accessor) {
  const std::vector<uint8_t> bytes = viewOf(glb, doc, doc["accessors"][accessor]["bufferView"]);
  std::vector<float> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

// One triangle mesh "box" at (1, 2, 3)..., a material "red" with a texture
// map, and a key-frame node for it with a pivot and tracks.
std::vector<uint8_t> animatedFile(const std::vector<TestKey>& positions, const std::vector<TestKey>& rotations,
                                  const std::string& texture = "wood.png") {
  return model3dsFile(
      [&](ChunkWriter& w) {
        writeMaterial(w, "red", [&](ChunkWriter& m) {
          m.begin(0xA020).colour24(255, 0, 0).end();
          m.begin(0xA040).percent(30).end();
          m.begin(0xA050).percent(25).end();
          m.begin(0xA081).end();
          m.begin(0xA200).percent(100).begin(0xA300).str(texture).end();
          m.begin(0xA354).f32(2.0f).end().begin(0xA35A).f32(0.25f).end();
          m.end();
        });
        writeMeshObject(w, "box", {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}}, {{0, 1, 2}},
                        [](ChunkWriter& f) { f.begin(0x4130).str("red").u16(1).u16(0).end(); });
      },
      [&](ChunkWriter& w) { writeNode(w, "box", positions, rotations, 30, {0.5f, 0, 0}); });
}

GltfOutput convert(const std::vector<uint8_t>& bytes, GltfOptions options = GltfOptions()) {
  Model3ds model;
  EXPECT_TRUE(loadBytes(model, bytes)) << model.diagnostics.error;
  return writeGltf(model, "test", options);
}

const std::vector<uint8_t> kPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4};

}  // namespace

TEST(GltfWriter, PositionsTurnZUpIntoYUpAndScaleToMetres) {
  // Without key-frame data the mesh stands where the file puts it.
  const std::vector<uint8_t> file =
      model3dsFile([](ChunkWriter& w) { writeMeshObject(w, "tri", {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, {{0, 1, 2}}); });
  GltfOptions options;
  options.scale = 0.5;
  const GltfOutput out = convert(file, options);
  const json doc = jsonOf(out.glb);
  EXPECT_EQ(doc["asset"]["version"], "2.0");
  const json& primitive = doc["meshes"][0]["primitives"][0];
  const std::vector<float> p = floatsOf(out.glb, doc, primitive["attributes"]["POSITION"]);
  // (x, y, z) -> (x, z, -y) * 0.5
  EXPECT_EQ(p, (std::vector<float>{0.5f, 1.5f, -1.0f, 2.0f, 3.0f, -2.5f, 3.5f, 5.0f, -4.0f}));
  EXPECT_EQ(doc["accessors"][primitive["attributes"]["POSITION"].get<int>()]["min"],
            (json{0.5, 1.5, -4.0}));
  // The face normal turns with the positions and stays of unit length.
  const std::vector<float> n = floatsOf(out.glb, doc, primitive["attributes"]["NORMAL"]);
  EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-6);
  EXPECT_EQ(doc["accessors"][primitive["indices"].get<int>()]["componentType"], 5123);  // 16-bit
  EXPECT_EQ(doc["nodes"][0]["mesh"], 0);
}

TEST(GltfWriter, TextFormHasItsBufferAndImagesBeside) {
  GltfOptions options;
  options.binary = false;
  options.bufferUri = "out.bin";
  options.readImage = [](const std::string& name, std::vector<uint8_t>& bytes) {
    if (name != "wood.png") return false;
    bytes = kPng;
    return true;
  };
  const GltfOutput out = convert(animatedFile({{0, {0, 0, 0}}}, {}), options);
  const json doc = json::parse(out.json);
  EXPECT_TRUE(out.glb.empty());
  EXPECT_EQ(doc["buffers"][0]["uri"], "out.bin");
  EXPECT_EQ(doc["buffers"][0]["byteLength"], out.buffer.size());
  ASSERT_EQ(out.images.size(), 1u);
  EXPECT_EQ(out.images[0].name, "wood.png");
  EXPECT_EQ(out.images[0].bytes, kPng);  // passed through unchanged
  EXPECT_EQ(doc["images"][0]["uri"], "wood.png");
}

TEST(GltfWriter, MaterialsMapColoursShininessTransparencyAndTheTexture) {
  GltfOptions options;
  options.readImage = [](const std::string&, std::vector<uint8_t>& bytes) {
    bytes = kPng;
    return true;
  };
  const GltfOutput out = convert(animatedFile({{0, {0, 0, 0}}}, {}), options);
  const json doc = jsonOf(out.glb);
  const json& m = doc["materials"][0];
  EXPECT_EQ(m["name"], "red");
  EXPECT_EQ(m["doubleSided"], true);
  EXPECT_EQ(m["alphaMode"], "BLEND");
  const json& pbr = m["pbrMetallicRoughness"];
  EXPECT_EQ(pbr["metallicFactor"], 0.0);
  // Specular black (luminance 0 < 0.1): roughness 1 - shininess, times 1 - 0.
  EXPECT_NEAR(pbr["roughnessFactor"].get<double>(), 0.7, 1e-6);
  EXPECT_NEAR(pbr["baseColorFactor"][3].get<double>(), 0.75, 1e-6);
  // u scale 2; v offset 0.25 becomes 1 - 1 - 0.25 in glTF's downward v.
  const json& transform = pbr["baseColorTexture"]["extensions"]["KHR_texture_transform"];
  EXPECT_EQ(transform["scale"], (json{2.0, 1.0}));
  EXPECT_NEAR(transform["offset"][1].get<double>(), -0.25, 1e-6);
  EXPECT_EQ(doc["extensionsUsed"], json{"KHR_texture_transform"});
  const int image = doc["textures"][0]["source"];
  EXPECT_EQ(doc["images"][image]["mimeType"], "image/png");
  EXPECT_EQ(viewOf(out.glb, doc, doc["images"][image]["bufferView"]), kPng);
  EXPECT_EQ(doc["meshes"][0]["primitives"][0]["material"], 0);
}

TEST(GltfWriter, MissingOrForeignTexturesAreNamedAndTheRestWritten) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: missing
    const char* warning;
    const char* leftOut;
  };
  const std::vector<Case> cases = {
      {"gone.jpg", {}, "texture \"gone.jpg\" not found beside the model", "1 texture not found"},
      {"old.tga", {0, 0, 2, 0}, "texture \"old.tga\" is neither JPEG nor PNG", "1 texture neither JPEG nor PNG"},
      // Only the base name is looked up: no path leads out of the model's folder.
      {"..\\up/evil.png", {}, "texture \"evil.png\" not found", "1 texture not found"}};
  for (const Case& c : cases) {
    GltfOptions options;
    std::string asked;
    options.readImage = [&](const std::string& name, std::vector<uint8_t>& bytes) {
      asked = name;
      bytes = c.bytes;
      return !c.bytes.empty();
    };
    const GltfOutput out = convert(animatedFile({{0, {0, 0, 0}}}, {}, c.name), options);
    const json doc = jsonOf(out.glb);
    ASSERT_EQ(out.warnings.size(), 1u) << c.name;
    EXPECT_NE(out.warnings[0].find(c.warning), std::string::npos) << out.warnings[0];
    EXPECT_EQ(out.summary.leftOut, std::vector<std::string>{c.leftOut}) << c.name;
    EXPECT_EQ(asked.find('/'), std::string::npos);
    EXPECT_EQ(asked.find('\\'), std::string::npos);
    EXPECT_FALSE(doc.contains("images"));
    EXPECT_EQ(doc["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"][0], 1.0);  // the diffuse red
    EXPECT_EQ(doc["meshes"].size(), 1u);
  }
}

TEST(GltfWriter, KeyFrameNodeCarriesItsPivotAndTracks) {
  const GltfOutput out = convert(animatedFile({{0, {10, 20, 30}}, {30, {10, 20, 60}}}, {}));
  const json doc = jsonOf(out.glb);
  const json& node = doc["nodes"][0];
  EXPECT_EQ(node["name"], "box");
  EXPECT_EQ(node["translation"], (json{10.0, 30.0, -20.0}));
  // The mesh hangs below its node, moved by minus the pivot.
  const json& holder = doc["nodes"][node["children"][0].get<int>()];
  EXPECT_EQ(holder["mesh"], 0);
  EXPECT_EQ(holder["translation"], (json{-0.5, -0.0, 0.0}));
  const json& animation = doc["animations"][0];
  ASSERT_EQ(animation["channels"].size(), 1u);
  EXPECT_EQ(animation["channels"][0]["target"]["path"], "translation");
  const json& sampler = animation["samplers"][0];
  EXPECT_EQ(sampler["interpolation"], "LINEAR");
  EXPECT_EQ(floatsOf(out.glb, doc, sampler["input"]), (std::vector<float>{0.0f, 1.0f}));  // 30 frames a second
  EXPECT_EQ(floatsOf(out.glb, doc, sampler["output"]),
            (std::vector<float>{10, 30, -20, 10, 60, -20}));
  EXPECT_EQ(out.summary.animatedNodes, 1u);
  EXPECT_EQ(out.summary.lastFrame, 30u);
}

TEST(GltfWriter, RotationKeysAccumulateAndWholeTurnsSurvive) {
  const double pi = 3.14159265358979323846;
  // A quarter turn about the file's Z at frame 0, then one whole turn more by frame 20.
  const GltfOutput out = convert(animatedFile({}, {{0, {float(pi / 2), 0, 0, 1}}, {20, {float(2 * pi), 0, 0, 1}}}));
  const json doc = jsonOf(out.glb);
  const json& sampler = doc["animations"][0]["samplers"][0];
  const std::vector<float> times = floatsOf(out.glb, doc, sampler["input"]);
  const std::vector<float> q = floatsOf(out.glb, doc, sampler["output"]);
  // The whole turn is cut into four quarter turns, so LINEAR (shortest arc) keeps it.
  ASSERT_EQ(times.size(), 5u);
  EXPECT_NEAR(times[4], 20.0f / 30.0f, 1e-6);
  for (size_t k = 0; k + 1 < times.size(); ++k) {
    const double dot = q[4 * k] * q[4 * k + 4] + q[4 * k + 1] * q[4 * k + 5] + q[4 * k + 2] * q[4 * k + 6] +
                       q[4 * k + 3] * q[4 * k + 7];
    EXPECT_NEAR(std::fabs(dot), std::cos(pi / 4), 1e-5) << k;  // a quarter turn apart
  }
  // The key turns about the file's axis negated (the loader's convention,
  // which the fixtures' placement confirms): about 3DS -Z, which is glTF -Y.
  EXPECT_NEAR(q[1], -std::sin(pi / 4), 1e-6);
  EXPECT_NEAR(q[3], std::cos(pi / 4), 1e-6);
  // The rest pose is the first key.
  EXPECT_NEAR(doc["nodes"][0]["rotation"][1].get<double>(), -std::sin(pi / 4), 1e-6);
}

TEST(GltfWriter, HierarchyInstancesAndDummies) {
  const std::vector<uint8_t> file = model3dsFile(
      [](ChunkWriter& w) { writeMeshObject(w, "leg", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}); },
      [](ChunkWriter& w) {
        auto node = [&](uint16_t id, const char* name, int16_t parent, const char* instance) {
          w.begin(0xB002).begin(0xB030).u16(id).end();
          w.begin(0xB010).str(name).u16(0).u16(0).s16(parent).end();
          if (instance) w.begin(0xB011).str(instance).end();
          w.end();
        };
        node(0, "$$$DUMMY", -1, "body");
        node(1, "leg", 0, "left");
        node(2, "leg", 0, "right");
        node(3, "leg", 7, nullptr);  // a parent that does not exist: at the top
      });
  const GltfOutput out = convert(file);
  const json doc = jsonOf(out.glb);
  ASSERT_EQ(out.warnings.size(), 1u);
  EXPECT_NE(out.warnings[0].find("1 object whose parent is no earlier object node"), std::string::npos);
  ASSERT_EQ(doc["nodes"].size(), 4u);
  EXPECT_EQ(doc["nodes"][0]["name"], "body");
  EXPECT_EQ(doc["nodes"][0]["children"], (json{1, 2}));
  EXPECT_EQ(doc["nodes"][1]["name"], "leg.left");
  EXPECT_EQ(doc["nodes"][1]["mesh"], 0);
  EXPECT_EQ(doc["nodes"][2]["mesh"], 0);  // one mesh, several nodes
  EXPECT_EQ(doc["meshes"].size(), 1u);
  EXPECT_EQ(doc["scenes"][0]["nodes"], (json{0, 3}));
}

TEST(GltfWriter, CamerasAndLights) {
  const std::vector<uint8_t> file = model3dsFile([](ChunkWriter& w) {
    w.begin(0x4000).str("cam").begin(0x4700).floats({0, -10, 0, 0, 0, 0, 0, 50}).end().end();
    w.begin(0x4000).str("bulb").begin(0x4600).floats({1, 2, 3}).colourF(1, 0.5f, 0).end().end();
    w.begin(0x4000).str("spot").begin(0x4600).floats({0, 0, 10}).colourF(1, 1, 1);
    w.begin(0x4610).floats({0, 0, 0, 30, 60}).end().end().end();
  });
  const GltfOutput out = convert(file);
  const json doc = jsonOf(out.glb);
  const json& camera = doc["cameras"][0]["perspective"];
  EXPECT_NEAR(camera["yfov"].get<double>(), 2 * std::atan(13.5 / 50), 1e-4);  // lens 50 on a 36 x 27 mm frame
  // The camera at file (0, -10, 0) looks along file +Y, which is glTF -Z: no turn.
  const json& cameraNode = doc["nodes"][0];
  EXPECT_EQ(cameraNode["camera"], 0);
  EXPECT_NEAR(std::fabs(cameraNode["rotation"][3].get<double>()), 1.0, 1e-6);
  const json& lights = doc["extensions"]["KHR_lights_punctual"]["lights"];
  EXPECT_EQ(lights[0]["type"], "point");
  EXPECT_EQ(lights[0]["color"], (json{1.0, 0.5, 0.0}));
  EXPECT_EQ(lights[1]["type"], "spot");
  EXPECT_NEAR(lights[1]["spot"]["innerConeAngle"].get<double>(), 15 * 3.14159265 / 180, 1e-6);
  EXPECT_NEAR(lights[1]["spot"]["outerConeAngle"].get<double>(), 30 * 3.14159265 / 180, 1e-6);
  EXPECT_EQ(doc["nodes"][1]["extensions"]["KHR_lights_punctual"]["light"], 0);
  EXPECT_EQ(doc["nodes"][1]["translation"], (json{1.0, 3.0, -2.0}));
  EXPECT_EQ(doc["extensionsUsed"], json{"KHR_lights_punctual"});
  EXPECT_EQ(out.summary.cameras, 1u);
  EXPECT_EQ(out.summary.lights, 2u);
}

TEST(GltfWriter, DamagedInputConvertsWithTheLoadersWarnings) {
  // A face list that claims more faces than it holds, a NaN vertex and a
  // name that is not UTF-8 (Latin-1, as old files have them).
  std::vector<uint8_t> file = model3dsFile([](ChunkWriter& w) {
    w.begin(0x4000).str("b\xE4" "d").begin(0x4100);
    w.begin(0x4110).u16(3).floats({0, 0, 0, 1, 0, 0, std::nanf(""), 1, 0}).end();
    w.begin(0x4120).u16(5).u16(0).u16(1).u16(2).u16(0).end();
    w.end().end();
  });
  Model3ds model;
  ASSERT_TRUE(loadBytes(model, file));
  ASSERT_FALSE(model.diagnostics.warnings.empty());
  const GltfOutput out = writeGltf(model, "test", GltfOptions());
  ASSERT_GT(out.warnings.size(), model.diagnostics.warnings.size());
  EXPECT_TRUE(std::equal(model.diagnostics.warnings.begin(), model.diagnostics.warnings.end(), out.warnings.begin()));
  EXPECT_NE(out.warnings.back().find("not finite written as 0"), std::string::npos) << out.warnings.back();
  const json doc = jsonOf(out.glb);  // parses: no NaN reached the JSON
  EXPECT_EQ(doc["accessors"][0]["max"][0], 1.0);
  EXPECT_EQ(doc["meshes"][0]["name"], "b\xEF\xBF\xBD" "d");  // the stray byte as U+FFFD
}

TEST(GltfWriter, IndicesWiderThan16BitsWhenTheMeshNeedsThem) {
  Model3ds model;
  Mesh mesh;
  mesh.resizeVertices(70000);
  for (size_t v = 0; v < mesh.vertexCount(); ++v) mesh.normals[v] = {0, 0, 1};
  mesh.triangles = {{0, 1, 2}};
  mesh.faces.resize(1);
  mesh.positions[2] = {1, 1, 0};
  model.meshes.push_back(mesh);
  const GltfOutput out = writeGltf(model, "test", GltfOptions());
  const json doc = jsonOf(out.glb);
  EXPECT_EQ(doc["accessors"][doc["meshes"][0]["primitives"][0]["indices"].get<int>()]["componentType"], 5125);
  // An empty model is still a valid document with one empty scene.
  const json empty = jsonOf(writeGltf(Model3ds(), "test", GltfOptions()).glb);
  EXPECT_EQ(empty["scenes"], json::array({json::object()}));
  EXPECT_FALSE(empty.contains("buffers"));
}

TEST(GltfWriter, AMovingCameraIsSampledAtEveryFrameAndAimedAtItsTarget) {
  const std::vector<uint8_t> file = model3dsFile(
      [](ChunkWriter& w) {
        w.begin(0x4000).str("cam").begin(0x4700).floats({0, -10, 0, 0, 0, 0, 0, 50}).end().end();
      },
      [](ChunkWriter& w) {
        w.begin(0xB003).begin(0xB010).str("cam").u16(0).u16(0).s16(-1).end();
        writeTrack(w, 0xB020, 0, {{0, {0, -10, 0}}, {4, {10, 0, 0}}});  // a quarter circle's ends
        w.end();
        w.begin(0xB004).begin(0xB010).str("cam").u16(0).u16(0).s16(-1).end();
        writeTrack(w, 0xB020, 0, {{0, {0, 0, 0}}});
        writeTrack(w, 0xB024, 0, {{0, {0}}, {4, {90}}});  // roll: not read, counted as left out
        w.end();
      });
  const GltfOutput out = convert(file);
  const json doc = jsonOf(out.glb);
  const json& animation = doc["animations"][0];
  ASSERT_EQ(animation["channels"].size(), 2u);
  EXPECT_EQ(animation["channels"][1]["target"], (json{{"node", 0}, {"path", "rotation"}}));
  const json& sampler = animation["samplers"][1];
  EXPECT_EQ(floatsOf(out.glb, doc, sampler["input"]).size(), 5u);  // frames 0 to 4
  // At frame 4 the camera stands at file (10, 0, 0) looking along file -X,
  // glTF -X: its -Z axis turned onto -X is a quarter turn about +Y.
  const std::vector<float> q = floatsOf(out.glb, doc, sampler["output"]);
  EXPECT_NEAR(std::fabs(q[17]), std::sin(3.14159265358979 / 4), 1e-5);
  EXPECT_NEAR(std::fabs(q[19]), std::cos(3.14159265358979 / 4), 1e-5);
  EXPECT_GT(q[17] * q[19], 0);
  EXPECT_EQ(out.summary.leftOut, std::vector<std::string>{"1 roll, field-of-view, colour, morph, cone or hide track"});
}
