// What drawing derives from a material part's triangle list (three INDEX corner records per face): face normals
// and smoothed corner normals, the crease and border flags and neighbour link of every corner, the edge list
// with both faces' normals that stencil shadows extrude, and the mending of texture coordinates across the seam
// of a wrap-around mapping. CPU work only; nothing here touches OpenGL.
#pragma once

#include "Attribute.h"
#include "MathTypes.h"

#include <cstdint>

// ---- Vertex-to-corner lists ---------------------------------------------------------------------------------------

// One node of a vertex's corner list. Destroying a node frees the rest of the chain after it.
struct Plist {
    uint32_t corner = 0; // corner index into the mesh's INDEX array
    Plist* next = nullptr;

    Plist() = default;
    ~Plist();
    Plist(const Plist&) = delete;
    Plist& operator=(const Plist&) = delete;
};

// The corners that use one vertex, in ascending corner order. The lists of a mesh are an array of vertexCount
// records made with new[]; destroying a record frees its list, the array is freed by whoever holds it (delete[]).
struct Connect {
    uint32_t count = 0;    // corners using the vertex
    Plist* head = nullptr; // owned

    Connect() = default;
    ~Connect();
    Connect(const Connect&) = delete;
    Connect& operator=(const Connect&) = delete;
};

// A new[] array of vertexCount lists for the corners; corners naming a vertex at or beyond vertexCount are left out.
Connect* BuildConnect(uint32_t vertexCount, const INDEX* corners, uint32_t cornerCount);

// ---- Normals and adjacency ----------------------------------------------------------------------------------------

// Face normals (x, y, z in the faceNormalComponent of a face's first, second and third corner) and, for faces of
// three different vertices, corner normals averaged over the faces around each vertex whose normals differ by an
// angle with a cosine above creaseCos, then the flags and links of Setatr. A face of zero area gets a zero face
// normal and adds nothing to its neighbours. cache: null builds and frees the lists; pointing to null leaves the
// new lists in *cache for the caller (delete[]); pointing to lists built before for the same corner-to-vertex
// assignment reuses them.
void SetNormal(const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t cornerCount, float creaseCos,
               Connect** cache);

// Face and corner normals as SetNormal makes them, without the links and crease flags, which only edge drawing and
// the flat-region search read: the part's list is marked linksPending and they are made on first use (EnsureLinks).
void SetNormalsOnly(const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t cornerCount,
                    float creaseCos);

// The links and crease flags SetNormal gives: those of every face of three different vertices inside the mesh (face
// normals must be set already); the corners of other faces keep theirs.
void SetLinks(uint32_t vertexCount, INDEX* corners, uint32_t cornerCount);

// Makes the links of a list marked linksPending (from its current face normals) and clears the mark.
void EnsureLinks(DISPLAYLIST& list);

// Neighbour links and crease flags of every corner (face normals must be set already).
void SetAdjacency(const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t cornerCount);

// The corner normal of one corner: its face normal plus every other face at its vertex within the crease angle,
// normalised (a zero sum stays zero).
void Setnor(float creaseCos, INDEX* corners, const Connect* lists, int corner);

// The neighbour link and crease bit of the edge leaving one corner: the link is the first corner of another face
// at this vertex that also holds the edge's far vertex (-1 none); the bit marks a border edge or faces meeting at
// between about 75 and 105 degrees.
void Setatr(INDEX* corners, const Connect* lists, int corner);

// ---- Edges --------------------------------------------------------------------------------------------------------

// Replaces the part's edge list: every undirected edge once, in the order of the face walk (edges running from a
// lower to a higher vertex first, then the rest), each with the first corner of its first face and of the face
// that runs it the other way (-1 none), and both faces' normals. Face normals must be set. Linear time.
void SetEdge(const INDEX* corners, uint32_t cornerCount, kubAttribute& part);

// ---- Texture seams ------------------------------------------------------------------------------------------------

// Mends the three corners starting at corners in one texture-coordinate pair (&INDEX::baseUV, specularUV or
// bumpUV): mode 1 its u, mode 2 its v, so a face does not span the wrap seam; other modes change nothing.
void AdjustUV(uint32_t mode, INDEX* corners, TDLUV INDEX::*pair);
