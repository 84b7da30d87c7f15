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

void CQenPlyr::SetAttributeColor(const char*, int32_t, int32_t, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetAttributeColor");
}

void CQenPlyr::SetAttributeTexture(const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetAttributeTexture");
}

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

void CQenPlyr::SetObjectTexture(const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetObjectTexture");
}

void CQenPlyr::SetObjectColor(const char*, int32_t, int32_t, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetObjectColor");
}

void CQenPlyr::SetLightColor(const char*, int32_t, int32_t, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetLightColor");
}

void CQenPlyr::SetLightIntensity(const char*, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetLightIntensity");
}

void CQenPlyr::SetAction(const char*)
{
    KubNotYetBuilt("CQenPlyr::SetAction");
}

void CQenPlyr::SetObjectVisibility(const char*, unsigned char)
{
    KubNotYetBuilt("CQenPlyr::SetObjectVisibility");
}

void CQenPlyr::SetAttributeVisibility(const char*, unsigned char)
{
    KubNotYetBuilt("CQenPlyr::SetAttributeVisibility");
}

void CQenPlyr::SetObjectAppearance(const char*, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetObjectAppearance");
}

void CQenPlyr::SetAttributeAppearance(const char*, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetAttributeAppearance");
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

void CQenPlyr::SetObjectAlpha(const char*, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetObjectAlpha");
}

void CQenPlyr::SetAttributeAlpha(const char*, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetAttributeAlpha");
}

void CQenPlyr::ApplyFilter(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    KubNotYetBuilt("CQenPlyr::ApplyFilter");
}

void CQenPlyr::ResetFilter()
{
    KubNotYetBuilt("CQenPlyr::ResetFilter");
}

void CQenPlyr::GetAttributeTexture(const char*, char* text)
{
    KubNotYetBuilt("CQenPlyr::GetAttributeTexture");
    text[0] = '\0';
}

void CQenPlyr::GetAttributeColor(const char*, int32_t* value)
{
    KubNotYetBuilt("CQenPlyr::GetAttributeColor");
    *value = 0;
}

void CQenPlyr::GetObjectTexture(const char*, char* text)
{
    KubNotYetBuilt("CQenPlyr::GetObjectTexture");
    text[0] = '\0';
}

void CQenPlyr::GetObjectColor(const char*, int32_t* value)
{
    KubNotYetBuilt("CQenPlyr::GetObjectColor");
    *value = 0;
}

int CQenPlyr::OnJoyClicked(unsigned, unsigned, long)
{
    KubNotYetBuilt("CQenPlyr::OnJoyClicked");
    return 0;
}

void CQenPlyr::RemapAttributeTexture(const char*)
{
    KubNotYetBuilt("CQenPlyr::RemapAttributeTexture");
}

void CQenPlyr::RemapObjectTexture(const char*)
{
    KubNotYetBuilt("CQenPlyr::RemapObjectTexture");
}

void CQenPlyr::SetAttributeMaterial(const char*, int32_t, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetAttributeMaterial");
}

void CQenPlyr::SetObjectMaterial(const char*, int32_t, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetObjectMaterial");
}

void CQenPlyr::GetAttributeMaterial(const char*, int32_t, int32_t* value)
{
    KubNotYetBuilt("CQenPlyr::GetAttributeMaterial");
    *value = 0;
}

void CQenPlyr::GetObjectMaterial(const char*, int32_t, int32_t* value)
{
    KubNotYetBuilt("CQenPlyr::GetObjectMaterial");
    *value = 0;
}

void CQenPlyr::SetAttributeMap(const char*, int32_t, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetAttributeMap");
}

void CQenPlyr::SetObjectMap(const char*, int32_t, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetObjectMap");
}

void CQenPlyr::GetAttributeMap(const char*, int32_t, char* text)
{
    KubNotYetBuilt("CQenPlyr::GetAttributeMap");
    text[0] = '\0';
}

void CQenPlyr::GetObjectMap(const char*, int32_t, char* text)
{
    KubNotYetBuilt("CQenPlyr::GetObjectMap");
    text[0] = '\0';
}

void CQenPlyr::BlinkAttribute(const char*)
{
    KubNotYetBuilt("CQenPlyr::BlinkAttribute");
}

void CQenPlyr::ModulateSceneBrightness(float, float, float, float, float, float, float)
{
    KubNotYetBuilt("CQenPlyr::ModulateSceneBrightness");
}

void CQenPlyr::ResetSceneBrightness()
{
    KubNotYetBuilt("CQenPlyr::ResetSceneBrightness");
}

void CQenPlyr::AddKUBAt(const char*, const char*, float, float, float, float, float, float, float, float, float)
{
    KubNotYetBuilt("CQenPlyr::AddKUBAt");
}

void CQenPlyr::SetBkColor(int32_t, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetBkColor");
}

void CQenPlyr::GetBkColor(int32_t which, int32_t* color)
{
    *color = static_cast<int32_t>(which == 0 ? display.bkColor : display.fileBkColor);
}

void CQenPlyr::SetBkImage(int32_t, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetBkImage");
}

void CQenPlyr::GetBkImage(int32_t, char* text)
{
    KubNotYetBuilt("CQenPlyr::GetBkImage");
    text[0] = '\0';
}

void CQenPlyr::DeleteObjectByName(const char*, int32_t)
{
    KubNotYetBuilt("CQenPlyr::DeleteObjectByName");
}

void CQenPlyr::SetAttributeMap2(const char*, int32_t, const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetAttributeMap2");
}

void CQenPlyr::SetObjectMap2(const char*, int32_t, const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetObjectMap2");
}

void CQenPlyr::SetKubMaterial(int32_t, const char*, int32_t, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetKubMaterial");
}

void CQenPlyr::GetKubMaterial(int32_t, const char*, int32_t, int32_t* value)
{
    KubNotYetBuilt("CQenPlyr::GetKubMaterial");
    *value = 0;
}

void CQenPlyr::SetKubMap(int32_t, const char*, int32_t, const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetKubMap");
}

void CQenPlyr::GetKubMap(int32_t, const char*, int32_t, char* text)
{
    KubNotYetBuilt("CQenPlyr::GetKubMap");
    text[0] = '\0';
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

void CQenPlyr::PreSetMetaData(const char*)
{
    KubNotYetBuilt("CQenPlyr::PreSetMetaData");
}

void CQenPlyr::ScriptSetMetaData(const char*)
{
    KubNotYetBuilt("CQenPlyr::ScriptSetMetaData");
}

void CQenPlyr::GetMetaData(char** out)
{
    *out = nullptr;
    if (edit.selected) *out = FileMetadataCopy(*this, edit.selected->fileIndex);
}

void CQenPlyr::ScriptSetBackDrop(const char*, float, float, float, float, float)
{
    KubNotYetBuilt("CQenPlyr::ScriptSetBackDrop");
}

void CQenPlyr::GetObjectNoFromMetaData(const char*, int32_t* index)
{
    KubNotYetBuilt("CQenPlyr::GetObjectNoFromMetaData");
    *index = -1;
}

void CQenPlyr::DeleteObjectByNo(int32_t)
{
    KubNotYetBuilt("CQenPlyr::DeleteObjectByNo");
}

void CQenPlyr::ExchangeMetaData(const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::ExchangeMetaData");
}

void CQenPlyr::SetAttributeMetaData(int32_t, const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetAttributeMetaData");
}

void CQenPlyr::GetAttributeMetaData(int32_t, const char*, char** out)
{
    KubNotYetBuilt("CQenPlyr::GetAttributeMetaData");
    *out = nullptr;
}

void CQenPlyr::AttachKUBToWall(const char*, const char*, float, float, float)
{
    KubNotYetBuilt("CQenPlyr::AttachKUBToWall");
}

void CQenPlyr::AddObjectWithParameter(const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::AddObjectWithParameter");
}

void CQenPlyr::SetMetaDataByNo(int32_t, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetMetaDataByNo");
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

void CQenPlyr::ApplyVariation(const char*)
{
    KubNotYetBuilt("CQenPlyr::ApplyVariation");
}
