/*
 * Defines the shared 4 x 4 identity matrix the math helpers copy.
 */
#include "MathTypes.h"

const _D3DMATRIX IDENTITYMATRIX = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
