// Reading image files into bitmaps. Not yet built: no image file can be read yet.

#include "TextureManager.h"

CBitmap* TextureManager::LoadPictureFile(const std::string&, bool, bool)
{
    return nullptr;
}
