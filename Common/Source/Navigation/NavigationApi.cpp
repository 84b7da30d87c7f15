// The operations of editing that the page's scripting methods reach; the camera's are in Camera*.cpp.
// Not yet built: adding, deleting and moving objects, materials, metadata and variations; until then each setter
// changes nothing and each getter answers what it answers when nothing is selected or nothing matches. The
// background getters read the player's fields already.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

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

void CQenPlyr::AddObject(const char*)
{
    KubNotYetBuilt("CQenPlyr::AddObject");
}

void CQenPlyr::DeleteObject()
{
    KubNotYetBuilt("CQenPlyr::DeleteObject");
}

void CQenPlyr::SetObjectScale(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::SetObjectScale");
}

void CQenPlyr::SetObjectSize(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::SetObjectSize");
}

void CQenPlyr::AddObjectAt(const char*, float, float, float, float, float, float)
{
    KubNotYetBuilt("CQenPlyr::AddObjectAt");
}

void CQenPlyr::AddObjectAhead(const char*, float)
{
    KubNotYetBuilt("CQenPlyr::AddObjectAhead");
}

void CQenPlyr::SetObjectPosition(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::SetObjectPosition");
}

int CQenPlyr::OnJoyClicked(unsigned, unsigned, long)
{
    KubNotYetBuilt("CQenPlyr::OnJoyClicked");
    return 0;
}

void CQenPlyr::AddKUBAt(const char*, const char*, float, float, float, float, float, float, float, float, float)
{
    KubNotYetBuilt("CQenPlyr::AddKUBAt");
}

void CQenPlyr::GetBkColor(int32_t which, int32_t* color)
{
    *color = static_cast<int32_t>(which == 0 ? display.bkColor : display.fileBkColor);
}

void CQenPlyr::DeleteObjectByName(const char*, int32_t)
{
    KubNotYetBuilt("CQenPlyr::DeleteObjectByName");
}

void CQenPlyr::CopySelectedObject(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::CopySelectedObject");
}

int32_t CQenPlyr::NotifyMouseWheel(int32_t, int32_t, int32_t)
{
    KubNotYetBuilt("CQenPlyr::NotifyMouseWheel");
    return 0;
}

void CQenPlyr::GetMetaData(char** out)
{
    *out = nullptr;
    if (edit.selected) *out = FileMetadataCopy(*this, edit.selected->fileIndex);
}

void CQenPlyr::DeleteObjectByNo(int32_t)
{
    KubNotYetBuilt("CQenPlyr::DeleteObjectByNo");
}

void CQenPlyr::AttachKUBToWall(const char*, const char*, float, float, float)
{
    KubNotYetBuilt("CQenPlyr::AttachKUBToWall");
}

void CQenPlyr::AddObjectWithParameter(const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::AddObjectWithParameter");
}

void CQenPlyr::GetMetaDataByNo(int32_t index, char** out)
{
    if (index < 0 || static_cast<uint32_t>(index) >= objects.Size()) return;
    const kubObject* object = objects.objects[static_cast<uint32_t>(index)].get();
    if (!object) return;
    if (char* text = FileMetadataCopy(*this, object->fileIndex)) *out = text;
}

void CQenPlyr::MoveObject(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::MoveObject");
}
