// The editing operations that the page's scripting methods reach and that have no file of their own: background
// colours and metadata. The camera's are in Camera*.cpp, adding objects in ObjectAdding.cpp, deleting, copying and
// scripted moves in ObjectEditing.cpp.

#include "QenPlyr.h"

#include <cstdint>

namespace
{

// A new[] copy of the metadata of loaded file fileIndex, or null when there is no such file or its text is empty.
char* FileMetadataCopy(const CQenPlyr& player, int32_t fileIndex)
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= player.scene.files.size()) return nullptr;
    const std::string& text = player.scene.files[static_cast<size_t>(fileIndex)].metadata;
    return text.empty() ? nullptr : NewTextCopy(text.c_str());
}

} // namespace

void CQenPlyr::GetBkColor(int32_t which, int32_t* color)
{
    *color = static_cast<int32_t>(which == 0 ? display.bkColor : display.fileBkColor);
}

void CQenPlyr::GetMetaData(char** out)
{
    *out = nullptr;
    if (edit.selected) *out = FileMetadataCopy(*this, edit.selected->fileIndex);
}

void CQenPlyr::GetMetaDataByNo(int32_t index, char** out)
{
    if (index < 0 || static_cast<uint32_t>(index) >= objects.Size()) return;
    const kubObject* object = objects.objects[static_cast<uint32_t>(index)].get();
    if (!object) return;
    if (char* text = FileMetadataCopy(*this, object->fileIndex)) *out = text;
}
