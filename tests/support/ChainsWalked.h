// While it lives, a player's steps walk every object's chain instead of reading held world matrices: it holds the
// table's matrices for a table of no objects, and since holds nest, the steps' own holds then hold none of the
// player's objects. Two runs of a step, with and without it, compare the held answers with the walked ones.
#pragma once

#include "ObjectManager.h"

class ChainsWalked
{
public:
    explicit ChainsWalked(kubObjectManager& table) : held_(table.worldMatrices, none_, nullptr) {}

private:
    kubObjectManager none_;
    kubWorldMatricesHeld held_;
};
