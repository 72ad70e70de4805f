#pragma once
// The 3DS chunk ids this loader reads, by what they hold. Every other id is
// skipped by its length. Internal to the loader.
#include <cstdint>

namespace chunk_id {

// Top of the tree.
constexpr uint16_t kMain = 0x4D4D;      // the file's first chunk
constexpr uint16_t kEditor = 0x3D3D;    // inside kMain: materials and named objects
constexpr uint16_t kKeyframes = 0xB000; // inside kMain: object nodes

// Values shared by several chunk kinds.
constexpr uint16_t kColourFloat = 0x0010;        // three floats
constexpr uint16_t kColourBytes = 0x0011;        // three bytes
constexpr uint16_t kLinearColourBytes = 0x0012;  // three bytes
constexpr uint16_t kLinearColourFloat = 0x0013;  // three floats
constexpr uint16_t kPercentInt = 0x0030;         // signed 16-bit percentage
constexpr uint16_t kPercentFloat = 0x0031;       // float percentage

// Materials, inside kEditor.
constexpr uint16_t kMaterial = 0xAFFF;
constexpr uint16_t kMaterialName = 0xA000;
constexpr uint16_t kAmbient = 0xA010;
constexpr uint16_t kDiffuse = 0xA020;
constexpr uint16_t kSpecular = 0xA030;
constexpr uint16_t kShininess = 0xA040;
constexpr uint16_t kTransparency = 0xA050;
constexpr uint16_t kTwoSided = 0xA081;
constexpr uint16_t kWireframe = 0xA085;
constexpr uint16_t kShading = 0xA100;
constexpr uint16_t kTextureMap = 0xA200;
constexpr uint16_t kSpecularMap = 0xA204;
constexpr uint16_t kOpacityMap = 0xA210;
constexpr uint16_t kReflectionMap = 0xA220;
constexpr uint16_t kBumpMap = 0xA230;
constexpr uint16_t kTextureMap2 = 0xA33A;
// Children of a texture map.
constexpr uint16_t kMapFileName = 0xA300;
constexpr uint16_t kMapUScale = 0xA354;
constexpr uint16_t kMapVScale = 0xA356;
constexpr uint16_t kMapUOffset = 0xA358;
constexpr uint16_t kMapVOffset = 0xA35A;
constexpr uint16_t kMapRotation = 0xA35C;

// Named objects, inside kEditor: a name, then one object chunk.
constexpr uint16_t kNamedObject = 0x4000;
constexpr uint16_t kTriangleMesh = 0x4100;
constexpr uint16_t kVertexList = 0x4110;
constexpr uint16_t kFaceList = 0x4120;
constexpr uint16_t kFaceMaterial = 0x4130;  // inside kFaceList
constexpr uint16_t kMappingCoords = 0x4140;
constexpr uint16_t kSmoothingGroups = 0x4150;  // inside kFaceList
constexpr uint16_t kLocalMatrix = 0x4160;
constexpr uint16_t kLight = 0x4600;
constexpr uint16_t kSpotlight = 0x4610;
constexpr uint16_t kLightInnerRange = 0x4659;
constexpr uint16_t kLightOuterRange = 0x465A;
constexpr uint16_t kCamera = 0x4700;
constexpr uint16_t kCameraRanges = 0x4720;

// The frames the animation runs over (two 32-bit frame numbers), inside kKeyframes.
constexpr uint16_t kKeyframeSegment = 0xB008;

// Nodes of the key-frame hierarchy, inside kKeyframes: ambient light,
// object, camera, camera target, omni light, spotlight target, spotlight.
constexpr uint16_t kAmbientNode = 0xB001;
constexpr uint16_t kObjectNode = 0xB002;
constexpr uint16_t kSpotlightNode = 0xB007;
// Their children.
constexpr uint16_t kNodeHeader = 0xB010;    // name, two flag words, parent id
constexpr uint16_t kNodeInstance = 0xB011;  // instance name
constexpr uint16_t kPivot = 0xB013;
constexpr uint16_t kPositionTrack = 0xB020;
constexpr uint16_t kRotationTrack = 0xB021;
constexpr uint16_t kScaleTrack = 0xB022;
constexpr uint16_t kNodeId = 0xB030;        // the id parents refer to

}  // namespace chunk_id
