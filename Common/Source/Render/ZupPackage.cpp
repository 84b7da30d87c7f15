// Zup texture packages. Not yet built: no package can be read, so every texture waits for its own image.

#include "TextureManager.h"

bool TextureManager::LoadZUP(const std::string&, bool)
{
    return false;
}

bool TextureManager::LoadMainZUP(bool)
{
    return false;
}
