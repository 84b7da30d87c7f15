// Test-only Kub scene file writer. Sections: byte sink, raw layer, compressed form, scene layer, files on disk.
#include "KubWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kubwriter
{

// ---- Byte sink -----------------------------------------------------------------------------------------------------

ByteSink& ByteSink::U8(uint8_t v)
{
    // Every other writer ends up here, so bytes_ grows one byte at a time in call order.
    bytes_.push_back(v);
    return *this;
}

ByteSink& ByteSink::U16(uint16_t v)
{
    // Little-endian: low byte first, so 0x1234 is written as 34 12.
    return U8(uint8_t(v)).U8(uint8_t(v >> 8));
}

ByteSink& ByteSink::U32(uint32_t v)
{
    // Two 16-bit halves, low half first, so 0x11223344 comes out as 44 33 22 11.
    return U16(uint16_t(v)).U16(uint16_t(v >> 16));
}

ByteSink& ByteSink::F32(float v)
{
    uint32_t bits;
    // memcpy takes the float's bit pattern without a type-punning cast, so 1.0f goes out as
    // 0x3F800000, i.e. 00 00 80 3F.
    std::memcpy(&bits, &v, 4);
    return U32(bits);
}

ByteSink& ByteSink::Matrix(const float m[16])
{
    // Writes the 16 floats in array order, 64 bytes in all.
    for (int i = 0; i < 16; ++i)
        F32(m[i]);
    return *this;
}

ByteSink& ByteSink::Raw(const Bytes& b)
{
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
}

ByteSink& ByteSink::Zeros(size_t n)
{
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
}

ByteSink& ByteSink::Name(const std::string& text, size_t size)
{
    // Short text is zero-padded: "Quad" in a 16-byte field gives 4 letters and 12 zeros. Longer
    // text keeps only its first size bytes.
    for (size_t i = 0; i < size; ++i)
        U8(i < text.size() ? uint8_t(text[i]) : 0);
    return *this;
}

// ---- Raw layer -----------------------------------------------------------------------------------------------------

Bytes JoinChunks(const std::vector<RawChunk>& chunks)
{
    ByteSink out;
    // Each chunk is a 12-byte tag followed by a 32-byte size. A tag of any other length is cut or
    // zero-padded by Name. An empty body, such as BCKG's, leaves a 16-byte header alone.
    for (const RawChunk& c : chunks) {
        out.Name(c.tag, 12);
        // sizeField lets a test write a size that disagrees with the body that follows.
        out.U32(c.sizeField ? *c.sizeField : uint32_t(c.body.size()));
        out.Raw(c.body);
    }
    return out.bytes();
}

Bytes HeadBody(uint16_t version, uint16_t subversion, uint8_t compressionFlag)
{
    ByteSink b;
    // 2 + 2 + 4 + 1 + 3 = 12 bytes. With the 16-byte header the HEAD chunk is 28 bytes, and the
    // flag lands at file offset 16 + 8 = 24, which Compress relies on.
    b.U16(version).U16(subversion).Zeros(4).U8(compressionFlag).Zeros(3);
    return b.bytes();
}

Bytes ObjiBody(const std::vector<RawObject>& objects)
{
    ByteSink b;
    b.U32(uint32_t(objects.size()));
    for (const RawObject& o : objects) {
        // Each object record is 200 bytes: 16 name, 48 zeros, 4 parent, 64 centre, 64 matrix, 2
        // kind, 2 flags.
        b.Name(o.name, 16).Zeros(48).I32(o.parent).Matrix(o.centre).Matrix(o.matrix).U16(o.kind).U16(o.flags);
    }
    return b.bytes();
}

Bytes VertBody(const std::vector<RawVertex>& vertices, bool withTail)
{
    const size_t n = vertices.size();
    ByteSink b;
    // The body is a count, then 12 planes of n bytes each, so 4 + 12n bytes, plus 4n when withTail
    // is set.
    b.U32(uint32_t(n));
    // Plane p: byte p % 4 of coordinate p / 4 of every vertex in turn.
    for (int p = 0; p < 12; ++p) {
        for (const RawVertex& v : vertices) {
            // p / 4 selects x, y, z in turn. With two vertices, planes 0 to 3 hold x's four bytes
            // for both vertices, and plane 4 starts y.
            const float coordinate = p / 4 == 0 ? v.x : p / 4 == 1 ? v.y : v.z;
            uint32_t bits;
            std::memcpy(&bits, &coordinate, 4);
            // The shift picks byte p % 4 of the bit pattern, so each coordinate's planes run from
            // low byte to high byte.
            b.U8(uint8_t(bits >> (8 * (p % 4))));
        }
    }
    if (withTail)
        for (size_t i = 0; i < 4 * n; ++i)
            b.U8(0xA5); // never read: anything will do
    return b.bytes();
}

Bytes FaceBody(const std::vector<RawFace>& faces, bool withUV)
{
    ByteSink b;
    b.U32(uint32_t(faces.size()));
    // There are three blocks, one per corner. Within a block each index is stored as its
    // difference from the same corner of the previous face, starting from 0. Subtraction is
    // uint32_t, so going from index 5 to index 3 writes 0xFFFFFFFE, and adding it back modulo 2^32
    // gives 3.
    for (int c = 0; c < 3; ++c) {
        uint32_t previous = 0;
        for (const RawFace& f : faces) {
            const uint32_t index = static_cast<uint32_t>(f.corner[c]);
            b.U32(index - previous);
            previous = index;
        }
    }
    if (withUV) {
        // The UV data is u first, then v. Each axis has four byte planes, and each plane walks
        // every face's three corners. That adds 24 bytes per face: a UVPO body is 4 + 40n bytes,
        // while a POLY body is 4 + 16n.
        for (int axis = 0; axis < 2; ++axis) {
            for (int p = 0; p < 4; ++p) {
                for (const RawFace& f : faces) {
                    for (int c = 0; c < 3; ++c) {
                        const float value = axis == 0 ? f.u[c] : f.v[c];
                        uint32_t bits;
                        std::memcpy(&bits, &value, 4);
                        b.U8(uint8_t(bits >> (8 * p)));
                    }
                }
            }
        }
    }
    // Material and flag words are stored as two separate arrays after the index blocks, not
    // interleaved per face.
    for (const RawFace& f : faces)
        b.U16(f.material);
    for (const RawFace& f : faces)
        b.U16(f.flags);
    return b.bytes();
}

Bytes MeshBody(const std::vector<RawMesh>& meshes)
{
    ByteSink b;
    b.U32(uint32_t(meshes.size()));
    // Each mesh record is 20 bytes, with fields in declaration order.
    for (const RawMesh& m : meshes)
        b.U32(m.reserved).U32(m.vertexCount).U32(m.firstVertex).U32(m.faceCount).U32(m.firstFace);
    return b.bytes();
}

Bytes MatlBody(const std::vector<RawMaterial>& materials)
{
    ByteSink b;
    b.U32(uint32_t(materials.size()));
    for (const RawMaterial& m : materials) {
        // Each material record is 120 bytes. This line writes 16 name, 48 zeros, 12 colour bytes
        // and 2 zeros. The next line adds 6 single bytes, then 12 map words, 16 bytes holding
        // three words among zero gaps, and finally 8 bytes of four words.
        b.Name(m.name, 16).Zeros(48).U32(m.diffuse).U32(m.ambient).U32(m.specular).Zeros(2);
        b.U8(m.shininess).U8(m.transparency).U8(m.reflection).U8(m.percent81).U8(m.smoothing).U8(m.flags);
        b.U16(m.baseMap).U16(m.bumpMap).U16(m.map3).U16(m.reflectionType).U16(m.percent92).U16(m.environmentMap);
        b.Zeros(4).U16(m.lightMap).Zeros(2).U16(m.specularMap).Zeros(4).U16(m.trigger);
        b.U16(m.soundName).U16(m.linkName).U16(m.animGroup).U16(m.useFlags);
    }
    return b.bytes();
}

Bytes MapsBody(const std::vector<RawMap>& maps)
{
    ByteSink b;
    b.U32(uint32_t(maps.size()));
    for (const RawMap& m : maps) {
        // Each map record is 336 bytes: 256 name, 8 floats, 3 centre, 3 angles, 5 floats, the
        // mapping word and 2 zeros.
        b.Name(m.name, 256).F32(m.amount).F32(m.width).F32(m.height).F32(m.offsetU).F32(m.offsetV);
        b.F32(m.scale1).F32(m.aspect).F32(m.scale2);
        for (float c : m.centre)
            b.F32(c);
        for (float a : m.angles)
            b.F32(a);
        b.F32(m.shiftU).F32(m.shiftV).F32(m.repeatU).F32(m.repeatV).F32(m.spare).U16(m.mapping).Zeros(2);
    }
    return b.bytes();
}

Bytes UrlsBody(const std::vector<std::string>& names)
{
    ByteSink b;
    b.U32(uint32_t(names.size()));
    // Each name takes a full 256 bytes whatever its length.
    for (const std::string& n : names)
        b.Name(n, 256);
    return b.bytes();
}

Bytes BbrdBody(const std::vector<std::string>& names)
{
    // BBRD's layout is identical to URLS's, so the body is built the same way.
    return UrlsBody(names);
}

Bytes TrackListBody(const std::vector<RawTrack>& tracks, bool terminated)
{
    ByteSink b;
    // The list has no leading count. Each entry is index, channel and key count, then 36-byte keys
    // (2 + 2 + 5 × 4 + 3 × 4).
    for (const RawTrack& t : tracks) {
        // keyCount lets the stated key count differ from the keys actually written.
        b.I32(t.index).U32(t.channel).U32(t.keyCount ? *t.keyCount : uint32_t(t.keys.size()));
        for (const RawKey& k : t.keys) {
            b.U16(k.frame).U16(k.interpolation).F32(k.easeFrom).F32(k.easeTo).F32(k.tension).F32(k.bias);
            b.F32(k.continuity).F32(k.value[0]).F32(k.value[1]).F32(k.value[2]);
        }
    }
    // The reader sees -1 in the index position as the end of the list. Without it the body simply
    // stops after the last entry.
    if (terminated) b.I32(-1);
    return b.bytes();
}

Bytes RendBody(const RawRender& r)
{
    ByteSink b;
    // The reserved byte sits at offset 13 and the two colours at offsets 28 and 32. 13 + 1 + 14 +
    // 8 + 256 + 256 + 2 gives the 550 bytes.
    b.Zeros(13).U8(r.reservedByte).Zeros(14).U32(r.colour).U32(r.backgroundColour).Name(r.backgroundImage, 256);
    b.Zeros(256).U16(r.backgroundFlags);
    return b.bytes();
}

Bytes EnvmBody(const std::string& name)
{
    // There is no count, just one fixed 256-byte name.
    return ByteSink().Name(name, 256).bytes();
}

Bytes LighBody(const std::vector<RawLight>& lights)
{
    ByteSink b;
    b.U32(uint32_t(lights.size()));
    // Each light record is 56 bytes: colour, two float triples, five floats, target, type word and
    // two bytes.
    for (const RawLight& l : lights) {
        b.U32(l.colour);
        for (float f : l.position)
            b.F32(f);
        for (float f : l.rotation)
            b.F32(f);
        b.F32(l.attenuation).F32(l.range).F32(l.hotspot).F32(l.falloff).F32(l.intensity).I32(l.target);
        b.U16(l.type).U8(l.castShadow).U8(l.shadowDensity);
    }
    return b.bytes();
}

Bytes CameBody(const std::vector<RawCamera>& cameras)
{
    ByteSink b;
    b.U32(uint32_t(cameras.size()));
    // Each camera record is 48 bytes, with zero gaps before and after the target.
    for (const RawCamera& c : cameras) {
        for (float f : c.position)
            b.F32(f);
        for (float f : c.rotation)
            b.F32(f);
        b.F32(c.lens).Zeros(12).I32(c.target).Zeros(4);
    }
    return b.bytes();
}

Bytes ClonBody(const std::vector<uint32_t>& sources)
{
    ByteSink b;
    b.U32(uint32_t(sources.size()));
    // A count, then one 32-bit source object index per clone.
    for (uint32_t s : sources)
        b.U32(s);
    return b.bytes();
}

Bytes AnimBody(const std::vector<std::vector<RawAnimElement>>& groups)
{
    ByteSink b;
    b.U32(uint32_t(groups.size()));
    // Each group carries its own element count, followed by 24-byte elements.
    for (const auto& elements : groups) {
        b.U32(uint32_t(elements.size()));
        for (const RawAnimElement& e : elements)
            b.U32(e.object).U32(e.startFrame).U32(e.endFrame).U32(e.word1).U32(e.word2).U32(e.word3);
    }
    return b.bytes();
}

Bytes BoneBody(const std::vector<RawBone>& bones)
{
    ByteSink b;
    b.U32(uint32_t(bones.size()));
    // Each bone header is 32 bytes. The influence count is taken from influences.size(), and each
    // influence that follows is 28 bytes.
    for (const RawBone& bone : bones) {
        b.U32(bone.model).F32(bone.falloff).F32(bone.sizeZ);
        for (float f : bone.restRotation)
            b.F32(f);
        b.U32(bone.rotateX90).U32(uint32_t(bone.influences.size()));
        for (const RawInfluence& i : bone.influences) {
            for (float f : i.original)
                b.F32(f);
            for (float f : i.position)
                b.F32(f);
            b.U32(i.vertex);
        }
    }
    return b.bytes();
}

Bytes SkinBody(const std::vector<RawSkin>& skins)
{
    ByteSink b;
    b.U32(uint32_t(skins.size()));
    for (const RawSkin& skin : skins) {
        // Each skin record is 24 bytes: the model and five fixed values, with no per-skin count.
        b.U32(skin.model);
        for (uint32_t v : skin.values)
            b.U32(v);
    }
    return b.bytes();
}

Bytes BdatBody(const std::vector<RawSkinWeights>& entries, bool terminated)
{
    ByteSink b;
    // There is no leading count; each entry states its vertex count and is followed by 24 bytes
    // per vertex. The list ends with -1 when terminated is set.
    for (const RawSkinWeights& e : entries) {
        b.I32(e.model).U32(uint32_t(e.vertices.size()));
        for (const RawSkinVertex& v : e.vertices) {
            for (int32_t o : v.objects)
                b.I32(o);
            for (float w : v.weights)
                b.F32(w);
        }
    }
    if (terminated) b.I32(-1);
    return b.bytes();
}

Bytes AircBody(const RawAirc& a)
{
    ByteSink b;
    // The route count comes from routeFiles.size(), so it always matches the names written after
    // the values.
    b.U32(a.pointCount).U32(uint32_t(a.routeFiles.size()));
    // The file order is A, C, B, D, so valueC is written before valueB.
    b.U32(a.valueA).U32(a.valueC).U32(a.valueB).U32(a.valueD).U32(a.animGroup);
    for (const std::string& name : a.routeFiles)
        b.Name(name, 256);
    return b.bytes();
}

Bytes RtesBody(const RawRoutes& r)
{
    ByteSink b;
    // The points per route are read from the first route only, while every route's points are
    // written. The count describes the data only when all routes share one length. An empty list
    // gives 0.
    const uint32_t points = r.routes.empty() ? 0 : uint32_t(r.routes[0].size());
    b.U32(uint32_t(r.routes.size())).U32(points).U32(r.animGroup);
    for (const auto& route : r.routes)
        for (const RawVertex& p : route)
            b.F32(p.x).F32(p.y).F32(p.z);
    return b.bytes();
}

Bytes RdatBody(const std::vector<TDLRGB>& first, const std::vector<TDLRGB>* second)
{
    ByteSink b;
    // There is no count. With two sets the colours interleave: two entries give r0 g0 b0 R0 G0 B0
    // r1 ..., 12 bytes. second must hold at least first.size() colours.
    for (size_t i = 0; i < first.size(); ++i) {
        b.U8(first[i].r).U8(first[i].g).U8(first[i].b);
        if (second) b.U8((*second)[i].r).U8((*second)[i].g).U8((*second)[i].b);
    }
    return b.bytes();
}

Bytes Rda2Body(const std::vector<RawColourEntry>& entries)
{
    ByteSink b;
    b.U32(uint32_t(entries.size()));
    for (const RawColourEntry& e : entries) {
        b.U32(e.object);
        // No per-entry colour count is written, only three bytes per colour after the object
        // index.
        for (const TDLRGB& c : e.colours)
            b.U8(c.r).U8(c.g).U8(c.b);
    }
    return b.bytes();
}

// ---- Compressed form -----------------------------------------------------------------------------------------------

Bytes Compress(const Bytes& plainFile, uint8_t flag, int level)
{
    // The first 28 bytes are the 16-byte chunk header plus the 12-byte HEAD body, and they stay
    // uncompressed.
    const size_t headSize = 28;
    // min covers input shorter than 28 bytes. The whole input is kept, the rest is empty, and a
    // zlib stream of zero bytes is still appended.
    Bytes out(plainFile.begin(), plainFile.begin() + std::min(headSize, plainFile.size()));
    // Offset 24 is header 16 plus HEAD body offset 8, the compression flag. Input of 24 bytes or
    // fewer has no flag byte to set.
    if (out.size() > 24) out[24] = flag; // HEAD body offset 8
    const Bytes rest(plainFile.begin() + out.size(), plainFile.end());
    // compressBound gives the worst-case output size. compress2 replaces packedSize with the real
    // length, and resize trims to it.
    uLongf packedSize = compressBound(uLong(rest.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, rest.data(), uLong(rest.size()), level);
    packed.resize(packedSize);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

// ---- Scene layer ---------------------------------------------------------------------------------------------------

std::vector<RawChunk> KubScene::Chunks() const
{
    std::vector<RawChunk> chunks;
    // The plain file always says flag 0; Compress rewrites that byte for the compressed form.
    chunks.push_back({"----HEAD----", HeadBody(version, subversion, 0), {}});

    std::vector<RawObject> rawObjects;
    for (const Object& o : objects) {
        RawObject r;
        r.name = o.name;
        r.parent = o.parent;
        // Copies 64 bytes, the 16 floats of the matrix in memory order.
        std::memcpy(r.matrix, &o.matrix, sizeof r.matrix);
        // The centre goes into elements 12 to 14 of the raw field, which otherwise keeps its
        // identity default, i.e. as a translation.
        r.centre[12] = o.centre.x;
        r.centre[13] = o.centre.y;
        r.centre[14] = o.centre.z;
        r.kind = o.kind;
        r.flags = o.flags;
        rawObjects.push_back(r);
    }
    chunks.push_back({"----OBJI----", ObjiBody(rawObjects), {}});

    std::vector<RawVertex> rawVertices;
    for (const _D3DVECTOR& v : vertices)
        rawVertices.push_back({v.x, v.y, -v.z});
    chunks.push_back({"----VERT----", VertBody(rawVertices), {}});

    // Memory corners 0, 1, 2 are the file's corners 0, 2, 1; edge bits 7 and 5 trade places likewise.
    std::vector<RawFace> rawFaces;
    for (const Face& f : faces) {
        RawFace r;
        // File corner c takes memory corner fileToMemory[c], so memory face (0, 1, 2) is stored as
        // (0, 2, 1) with its UVs following the corners.
        const int fileToMemory[3] = {0, 2, 1};
        for (int c = 0; c < 3; ++c) {
            r.corner[c] = f.v[fileToMemory[c]];
            r.u[c] = f.uv[fileToMemory[c]].u;
            r.v[c] = f.uv[fileToMemory[c]].v;
        }
        r.material = f.material;
        const uint16_t bit7 = f.flags & 0x80, bit5 = f.flags & 0x20;
        // Bits 7 and 5 are swapped and every other bit is kept: 0xC0 becomes 0x60 and 0x60 becomes
        // 0xC0.
        r.flags = uint16_t((f.flags & ~0xA0) | (bit7 ? 0x20 : 0) | (bit5 ? 0x80 : 0));
        rawFaces.push_back(r);
    }
    // withUV picks both the tag and the body layout.
    chunks.push_back({withUV ? "----UVPO----" : "----POLY----", FaceBody(rawFaces, withUV), {}});

    // Optional chunks are written only when they have content. MATL and MESH are always written,
    // with a zero count when empty.
    if (!urls.empty()) chunks.push_back({"----URLS----", UrlsBody(urls), {}});
    if (!maps.empty()) chunks.push_back({"----MAPS----", MapsBody(maps), {}});
    chunks.push_back({"----MATL----", MatlBody(materials), {}});
    if (!materialTracks.empty()) chunks.push_back({"----MANI----", TrackListBody(materialTracks), {}});
    if (render) chunks.push_back({"----REND----", RendBody(*render), {}});
    if (environmentMap) chunks.push_back({"----ENVM----", EnvmBody(*environmentMap), {}});
    // BCKG carries no body, only its header with size 0.
    if (background) chunks.push_back({"----BCKG----", {}, {}});
    if (!billboards.empty()) chunks.push_back({"----BBRD----", BbrdBody(billboards), {}});
    if (!lights.empty()) chunks.push_back({"----LIGH----", LighBody(lights), {}});
    if (!cameras.empty()) chunks.push_back({"----CAME----", CameBody(cameras), {}});
    if (!cloneSources.empty()) chunks.push_back({"----CLON----", ClonBody(cloneSources), {}});
    if (!objectTracks.empty()) chunks.push_back({"----KEYL----", TrackListBody(objectTracks), {}});
    if (!animGroups.empty()) chunks.push_back({"----ANIM----", AnimBody(animGroups), {}});
    if (!bones.empty()) chunks.push_back({"----BONE----", BoneBody(bones), {}});
    if (!skins.empty()) chunks.push_back({"----SKIN----", SkinBody(skins), {}});
    if (!skinWeights.empty()) chunks.push_back({"----BDAT----", BdatBody(skinWeights), {}});
    if (airc) chunks.push_back({"----AIRC----", AircBody(*airc), {}});
    if (routes) chunks.push_back({"----RTES----", RtesBody(*routes), {}});
    if (!cornerColours.empty()) chunks.push_back({"----RDAT----", RdatBody(cornerColours), {}});
    // MESH comes after every other scene chunk, and extraChunks follow it, so extras always sit at
    // the end of the file.
    chunks.push_back({"----MESH----", MeshBody(meshes), {}});
    chunks.insert(chunks.end(), extraChunks.begin(), extraChunks.end());
    return chunks;
}

KubScene MinimalScene()
{
    KubScene s;
    KubScene::Object model;
    model.name = "Quad";
    // The translation (1, 2, 3) sits in the matrix's last row, _41 to _43.
    model.matrix._41 = 1;
    model.matrix._42 = 2;
    model.matrix._43 = 3;
    model.centre = {0.5f, 0, 0.5f};
    s.objects.push_back(model);
    // The quad lies in the y = 0 plane. Face a is memory corners 0, 1, 2 and face b is 0, 2, 3.
    s.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    KubScene::Face a, b;
    a.v[0] = 0, a.v[1] = 1, a.v[2] = 2;
    a.uv[0] = {0, 0}, a.uv[1] = {1, 0}, a.uv[2] = {1, 1};
    // Flags name memory corners; Chunks writes 0xC0 here as 0x60, and b's 0x60 as 0xC0.
    a.flags = 0x80 | 0x40;
    b.v[0] = 0, b.v[1] = 2, b.v[2] = 3;
    b.uv[0] = {0, 0}, b.uv[1] = {1, 1}, b.uv[2] = {0, 1};
    b.flags = 0x40 | 0x20;
    s.faces = {a, b};
    // The single mesh covers 4 vertices from 0 and 2 faces from 0.
    s.meshes = {{0, 4, 0, 2, 0}};
    RawMaterial wood;
    wood.name = "Wood";
    // Map index 0 points at the grain map added below.
    wood.baseMap = 0;
    s.materials = {wood};
    RawMap grain;
    grain.name = "textures\\grain.jpg";
    grain.width = 64;
    grain.height = 32;
    s.maps = {grain};
    return s;
}

KubScene GridScene(uint32_t meshCount, uint32_t facesPerMesh, uint32_t partsPerMesh)
{
    KubScene s;
    // partsPerMesh 0 is treated as 1, both here and in the face material below.
    for (uint32_t p = 0; p < std::max(partsPerMesh, 1u); ++p) {
        RawMaterial m;
        m.name = "M" + std::to_string(p);
        s.materials.push_back(m);
    }
    // A strip needs two vertices more than faces: 3 faces use 5 vertices.
    const uint32_t verticesPerMesh = facesPerMesh + 2;
    s.vertices.reserve(size_t(meshCount) * verticesPerMesh);
    s.faces.reserve(size_t(meshCount) * facesPerMesh);
    for (uint32_t m = 0; m < meshCount; ++m) {
        KubScene::Object o;
        o.name = "Mesh" + std::to_string(m);
        s.objects.push_back(o);
        const uint32_t firstVertex = uint32_t(s.vertices.size());
        const uint32_t firstFace = uint32_t(s.faces.size());
        for (uint32_t i = 0; i < verticesPerMesh; ++i)
            s.vertices.push_back({float(i / 2), float(i % 2), float(m)});
        for (uint32_t f = 0; f < facesPerMesh; ++f) {
            KubScene::Face face;
            for (int k = 0; k < 3; ++k) {
                // Face f uses vertices f, f + 1 and f + 2 of its mesh, so 3 faces give (0,1,2),
                // (1,2,3), (2,3,4) offset by firstVertex.
                face.v[k] = int32_t(firstVertex + f + uint32_t(k));
                face.uv[k] = {float(f + uint32_t(k)) / 2, float(k % 2)};
            }
            // Materials cycle per face: with 2 parts, faces 0, 1, 2 use materials 0, 1, 0.
            face.material = uint16_t(f % std::max(partsPerMesh, 1u));
            face.flags = 0x80;
            s.faces.push_back(face);
        }
        s.meshes.push_back({0, verticesPerMesh, firstVertex, facesPerMesh, firstFace});
    }
    return s;
}

KubScene FullScene()
{
    KubScene s = MinimalScene();
    const struct {
        const char* name;
        uint16_t kind;
        int32_t parent;
    } objects[] = {{"Lamp", 2, -1}, {"Eye", 3, -1},  {"Twin", 5, 0}, {"Sign", 7, -1},
                   {"Arm", 9, 0},   {"Skin", 10, 0}, {"Pivot", 4, 0}};
    // The objects are appended after the quad at index 0, which puts them at indexes 1 to 7.
    // Parent 0 makes the clone, bone, skin and dummy children of the quad.
    for (const auto& o : objects) {
        KubScene::Object object;
        object.name = o.name;
        object.kind = o.kind;
        object.parent = o.parent;
        s.objects.push_back(object);
    }

    s.urls = {"sounds\\chime.wav", "http://example.com/item"};
    RawMap bump;
    bump.name = "textures\\bump.png";
    bump.width = 128;
    bump.height = 128;
    bump.mapping = 1;
    s.maps.push_back(bump);
    // This is a reference, so the changes below land in the scene's only material. bumpMap 1 is
    // the bump map just added, and soundName 0 and linkName 1 index urls.
    RawMaterial& wood = s.materials[0];
    wood.bumpMap = 1;
    wood.shininess = 30;
    wood.transparency = 40;
    wood.smoothing = 60;
    wood.flags = 3;
    wood.trigger = 8;
    wood.soundName = 0;
    wood.linkName = 1;
    wood.animGroup = 1;
    wood.useFlags = 0x7800;

    RawKey k0, k1;
    k0.frame = 0, k0.interpolation = 2, k0.bias = 0.5f, k0.continuity = -0.5f, k0.value[0] = 10;
    k1.frame = 30, k1.interpolation = 1, k1.tension = 0.25f, k1.value[0] = 20;
    // A track for material 0 on channel 3, with keys at frames 0 and 30.
    s.materialTracks = {{0, 3, {k0, k1}, {}}};

    RawRender render;
    render.backgroundColour = 0xFF102030;
    render.backgroundImage = "images\\sky.jpg";
    render.backgroundFlags = 1;
    s.render = render;
    s.environmentMap = "images\\env.jpg";
    s.background = true;
    s.billboards = {"images\\tree.png"};

    RawLight lamp;
    lamp.colour = 0xFFFFE0C0;
    lamp.position[1] = 250;
    lamp.rotation[0] = -90;
    lamp.attenuation = 0.5f, lamp.range = 800, lamp.hotspot = 30, lamp.falloff = 45, lamp.intensity = 1.5f;
    lamp.target = 0;
    lamp.type = 2;
    lamp.castShadow = 1;
    lamp.shadowDensity = 50;
    s.lights = {lamp};
    RawCamera eye;
    eye.position[0] = 1, eye.position[1] = 2, eye.position[2] = 3;
    eye.rotation[1] = 45;
    eye.lens = 2;
    eye.target = 0;
    s.cameras = {eye};
    s.cloneSources = {0};

    RawKey p0, p1;
    p0.frame = 0, p0.value[0] = 1, p0.value[1] = 2, p0.value[2] = 3;
    p1.frame = 30, p1.value[0] = 4, p1.value[1] = 5, p1.value[2] = 6;
    // Object 0 gets two keys on channel 0, and object 1, the lamp, gets one key on channel 4.
    s.objectTracks = {{0, 0, {p0, p1}, {}}, {1, 4, {p1}, {}}};
    // Group 0 plays the model once and then chains to group 1, which loops the lamp backwards.
    s.animGroups = {{{0, 0, 30, 2, 1, 77}}, {{1, 100, 20, 1, 0, 0}, {2, 0, 10, 0, 0, 0}}};

    RawBone arm;
    arm.model = 0, arm.falloff = 0.75f, arm.sizeZ = 12, arm.rotateX90 = 1;
    arm.restRotation[2] = 90;
    RawInfluence i0, i1;
    i0.original[0] = 1, i0.position[0] = 2, i0.vertex = 3;
    i1.original[1] = 4, i1.position[1] = 5, i1.vertex = 1;
    arm.influences = {i0, i1};
    s.bones = {arm};
    s.skins = {{0, {1, 2, 3, 4, 5}}};
    RawSkinWeights weights;
    weights.model = 0;
    // One record per quad vertex, each bound to object 6 with weights 0, 0.25, 0.5 and 0.75.
    for (int v = 0; v < 4; ++v) {
        RawSkinVertex sv;
        sv.objects[0] = 6;
        sv.weights[0] = 0.25f * float(v);
        weights.vertices.push_back(sv);
    }
    s.skinWeights = {weights};

    RawAirc airc;
    airc.pointCount = 16;
    airc.valueA = 1, airc.valueB = 2, airc.valueC = 3, airc.valueD = 4;
    airc.animGroup = 1;
    airc.routeFiles = {"routes\\a.txt", "routes/b.txt"};
    s.airc = airc;
    RawRoutes routes;
    routes.animGroup = 0;
    // Both routes hold three points, as RtesBody's single point count requires.
    routes.routes = {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, {{5, 5, 5}, {6, 5, 5}, {6, 6, 5}}};
    s.routes = routes;
    return s;
}

KubScene SheetScene(uint32_t columns, uint32_t rows)
{
    KubScene s;
    KubScene::Object o;
    o.name = "Sheet";
    s.objects.push_back(o);
    s.materials.resize(1);
    // Vertex (c, 0, r) sits at index r × across + c.
    const uint32_t across = columns + 1;
    s.vertices.reserve(size_t(across) * (rows + 1));
    for (uint32_t r = 0; r <= rows; ++r)
        for (uint32_t c = 0; c <= columns; ++c)
            s.vertices.push_back({float(c), 0, float(r)});
    s.faces.reserve(size_t(2) * columns * rows);
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c) {
            // With columns = 2: for square (0, 0), a = 0, b = 1, d = 3 and e = 4, so the faces are
            // (0, 1, 4) and (0, 4, 3).
            const int32_t a = int32_t(r * across + c), b = a + 1, d = a + int32_t(across), e = d + 1;
            KubScene::Face lower, upper;
            lower.v[0] = a, lower.v[1] = b, lower.v[2] = e;
            upper.v[0] = a, upper.v[1] = e, upper.v[2] = d;
            for (KubScene::Face* f : {&lower, &upper})
                for (int k = 0; k < 3; ++k)
                    f->uv[k] = {s.vertices[size_t(f->v[k])].x, s.vertices[size_t(f->v[k])].z};
            s.faces.push_back(lower);
            s.faces.push_back(upper);
        }
    // A single mesh covers all (columns + 1) × (rows + 1) vertices and 2 × columns × rows faces.
    s.meshes.push_back({0, uint32_t(s.vertices.size()), 0, uint32_t(s.faces.size()), 0});
    return s;
}

KubScene SharedFacesScene(uint32_t meshCount, uint32_t faceCount, uint32_t materialCount)
{
    KubScene s;
    // Without UVs the faces are written as POLY.
    s.withUV = false;
    s.materials.resize(std::max(materialCount, 1u));
    // The objects are default-constructed, with empty names and identity matrices.
    s.objects.resize(meshCount);
    s.vertices.reserve(size_t(faceCount) + 2);
    for (uint32_t i = 0; i < faceCount + 2; ++i)
        s.vertices.push_back({float(i / 2), float(i % 2), 0});
    s.faces.resize(faceCount);
    for (uint32_t f = 0; f < faceCount; ++f) {
        KubScene::Face& face = s.faces[f];
        for (int k = 0; k < 3; ++k)
            face.v[k] = int32_t(f + uint32_t(k));
        face.material = uint16_t(f % std::max(materialCount, 1u));
    }
    // Every mesh gets the same record, vertices from 0 and faces from 0.
    s.meshes.assign(meshCount, RawMesh{0, faceCount + 2, 0, faceCount, 0});
    return s;
}

// ---- Files on disk -------------------------------------------------------------------------------------------------

bool WriteFile(const std::string& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // With no bytes to write, fwrite is skipped. A failed open, short write or failed close each
    // give false.
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is always called and its result checked, since buffered write errors can first show
    // up there.
    return std::fclose(f) == 0 && ok;
}

ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kubtestXXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // If mkdtemp fails, path_ stays empty.
    if (mkdtemp(name.data()) != nullptr) path_ = std::string(name.data()) + "/";
}

ScratchDir::~ScratchDir()
{
    if (!path_.empty()) {
        std::error_code ignored;
        // The error_code overload keeps remove_all from throwing inside a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
}

std::string ScratchDir::Write(const std::string& name, const Bytes& bytes) const
{
    // path_ already ends in '/', so the name is appended directly.
    const std::string full = path_ + name;
    WriteFile(full, bytes);
    return full;
}

std::vector<std::string> ScratchDir::Files() const
{
    std::vector<std::string> names;
    std::error_code ignored;
    // Only file names are collected, not full paths. With the error_code overload, a folder that
    // cannot be opened yields an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
        names.push_back(entry.path().filename().string());
    // Sorted so the order does not depend on the directory listing.
    std::sort(names.begin(), names.end());
    return names;
}

TempFolder::TempFolder()
{
    const char* old = std::getenv("TMPDIR");
    // hadOld_ tells an unset TMPDIR apart from an empty one, so the destructor can restore either
    // exactly.
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    // dir_ is constructed before this body runs, so TMPDIR points at a folder that already exists.
    setenv("TMPDIR", dir_.path().c_str(), 1);
}

TempFolder::~TempFolder()
{
    // The body runs before dir_ is destroyed, so TMPDIR is restored first and only then is the
    // folder removed.
    if (hadOld_)
        setenv("TMPDIR", old_.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

} // namespace kubwriter
