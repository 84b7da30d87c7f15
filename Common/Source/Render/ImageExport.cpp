// Image export and base64. Not yet built: nothing is encoded, so every export fails.

#include "ImageExport.h"
#include "TextureManager.h"

bool ImageFileFormatFromName(const char*, ImageFileFormat*)
{
    return false;
}

bool EncodeImageFile(ImageFileFormat, const uint8_t*, int32_t, int32_t, int32_t, std::vector<uint8_t>* file)
{
    if (file) file->clear();
    return false;
}

bool TextureManager::SaveRawBitsToFile(const char*, uint8_t*, int32_t, int32_t, int32_t)
{
    return false;
}

char* TextureManager::SaveRawBitsToBase64(const char*, uint8_t*, int32_t, int32_t, int32_t, int32_t)
{
    return nullptr;
}
