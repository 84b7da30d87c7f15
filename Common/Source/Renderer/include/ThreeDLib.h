// The abstract renderer the player draws, picks and projects through. It holds no data: a table of operations in a
// fixed order (the two destructors, then the rows of ThreeDLibOperations.def in their order). Its back ends are the
// OpenGL renderer and a null one that draws nothing; the player deletes its renderer through the virtual destructor
// when it is done.
//
// Conventions: integers are 32 bits; flags are read as zero or non-zero; angles are degrees; colours are float
// channels 0..1 unless stated. A matrix argument points to 16 floats in _D3DMATRIX order (row by row, row vectors).
// A display list is the untyped DISPLAYLIST of one material part. Status results are 0 for success, -1 for failure;
// only init, callList, drawWithVBO and pick report failure.
#pragma once

#include <cstdint>
#include <memory>

struct CBitmap;
struct PluginWindow;
class GpuNameDeleter;

class ThreeDLib
{
public:
    // Argument of matrixMode: 1 selects the modelview matrix, any other value the projection matrix.
    enum tdlMatrixMode : int32_t {
        tdlModelView = 1,
        tdlProjection = 2,
    };

    // Blend factors, numbered as the Direct3D blend factors.
    enum tdlBlend : int32_t {
        tdlBlendZero = 1,
        tdlBlendOne = 2,
        tdlBlendSrcColor = 3,
        tdlBlendInvSrcColor = 4,
        tdlBlendSrcAlpha = 5,
        tdlBlendInvSrcAlpha = 6,
        tdlBlendDestAlpha = 7,
        tdlBlendInvDestAlpha = 8,
        tdlBlendDestColor = 9,
        tdlBlendInvDestColor = 10,
        tdlBlendSrcAlphaSat = 11,
    };

    // Comparison functions, numbered as the Direct3D comparison functions.
    enum tdlCmpFunc : int32_t {
        tdlCmpNever = 1,
        tdlCmpLess = 2,
        tdlCmpEqual = 3,
        tdlCmpLessEqual = 4,
        tdlCmpGreater = 5,
        tdlCmpNotEqual = 6,
        tdlCmpGreaterEqual = 7,
        tdlCmpAlways = 8,
    };

    // Index into the capability table that init fills; every entry but tdlCapsTextureFormat is a flag.
    enum tdlCaps : int32_t {
        tdlCapsSeparateSpecular = 0,
        tdlCapsSecondaryColor = 1,
        tdlCapsBGRA = 2,
        tdlCapsTextureFormat = 3, // internal format of uploaded textures (an OpenGL format value)
        tdlCapsMultitexture = 4,
        tdlCapsTextureCombine = 5,
        tdlCapsCubeMap = 6,
        tdlCapsReflectionMap = 7,
        tdlCapsDot3 = 8,
        tdlCapsVBO = 9,
        tdlCapsFBOPackedDepthStencil = 10,
        tdlCapsEdgeClamp = 11,
        tdlCapsMultisampleBlit = 12,
        tdlCapsNonPowerOfTwo = 13,
        tdlCapsTextureRectangle = 14,
        tdlCapsCount = 15,
    };

    // Accumulation callback of renderToMemory: (user data, 1, 0) once per tile with the tile's projection loaded.
    using TileCallback = void (*)(void* userData, int32_t phase, int32_t reserved);

    virtual ~ThreeDLib() = default;

    // The operations, one per row of ThreeDLibOperations.def, in its order.
#define THREEDLIB_OPERATION(result, name, parameters, arguments, nullAnswer) virtual result name parameters = 0;
#include "ThreeDLibOperations.def"
};
