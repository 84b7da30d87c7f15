// The operations of navigation and editing that the page's scripting methods reach. Not yet built: the camera
// moves, selection, editing, materials, metadata and undo come with navigation and editing; until then each setter
// changes nothing and each getter answers what it answers when nothing is selected or nothing matches. The camera
// and background getters read the player's fields already.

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

void CQenPlyr::SetAttributeColor(const char*, int32_t, int32_t, int32_t) {}

void CQenPlyr::SetAttributeTexture(const char*, const char*) {}

void CQenPlyr::Home() {}

void CQenPlyr::Straighten() {}

void CQenPlyr::SetCameraPosition(float, float, float) {}

void CQenPlyr::GetCameraPosition(float* x, float* y, float* z)
{
    *x = camera.cameraPosition.x;
    *y = camera.cameraPosition.y;
    *z = camera.cameraPosition.z;
}

void CQenPlyr::SetCameraRotation(float, float, float) {}

void CQenPlyr::GetCameraRotation(float* x, float* y, float* z)
{
    *x = camera.cameraRotation.x;
    *y = camera.cameraRotation.y;
    *z = camera.cameraRotation.z;
}

void CQenPlyr::MoveCamera(float, float, float) {}

void CQenPlyr::GoForward(float) {}

void CQenPlyr::TurnLeftRight(float) {}

void CQenPlyr::ProjectionAngle(float) {}

void CQenPlyr::ProjectionDistance(float) {}

void CQenPlyr::AddObject(const char*) {}

void CQenPlyr::DeleteObject() {}

void CQenPlyr::DeselectObject() {}

void CQenPlyr::SetBoundingBox(unsigned char) {}

void CQenPlyr::SetObjectLock(unsigned char) {}

void CQenPlyr::GetObjectLock(unsigned char*) {}

void CQenPlyr::SetObjectCollision(unsigned char) {}

void CQenPlyr::GetObjectCollision(unsigned char*) {}

void CQenPlyr::TranslationMode(int32_t) {}

void CQenPlyr::SetMoveAxis(int32_t, int32_t, int32_t) {}

void CQenPlyr::SetRotationAxis(int32_t, int32_t, int32_t) {}

void CQenPlyr::SetRotationIncrement(float) {}

void CQenPlyr::TurnObject(float, float, float) {}

void CQenPlyr::SetObjectScale(float, float, float) {}

void CQenPlyr::GetObjectScale(float*, float*, float*) {}

void CQenPlyr::SetObjectSize(float, float, float) {}

void CQenPlyr::GetObjectSize(float*, float*, float*) {}

void CQenPlyr::SetObjectTexture(const char*, const char*) {}

void CQenPlyr::SetObjectColor(const char*, int32_t, int32_t, int32_t) {}

void CQenPlyr::ZoomIn() {}

void CQenPlyr::ZoomOut() {}

void CQenPlyr::ZoomDefault() {}

void CQenPlyr::SetCameraHeight(float) {}

void CQenPlyr::SetTopView(int32_t) {}

void CQenPlyr::RotateCameraView(float) {}

void CQenPlyr::SetLightColor(const char*, int32_t, int32_t, int32_t) {}

void CQenPlyr::SetLightIntensity(const char*, int32_t) {}

void CQenPlyr::SetAction(const char*) {}

void CQenPlyr::SetObjectVisibility(const char*, unsigned char) {}

void CQenPlyr::SetAttributeVisibility(const char*, unsigned char) {}

void CQenPlyr::SetObjectAppearance(const char*, int32_t) {}

void CQenPlyr::SetAttributeAppearance(const char*, int32_t) {}

void CQenPlyr::AddObjectAt(const char*, float, float, float, float, float, float) {}

void CQenPlyr::AddObjectAhead(const char*, float) {}

void CQenPlyr::SetObjectPosition(float, float, float) {}

void CQenPlyr::GetObjectPosition(float*, float*, float*) {}

void CQenPlyr::SetObjectRotation(float, float, float) {}

void CQenPlyr::GetObjectRotation(float*, float*, float*) {}

void CQenPlyr::SetCameraPosRevised(float, float, float) {}

void CQenPlyr::GetCameraPosRevised(float* x, float* y, float* z)
{
    *x = camera.cameraPosition.x / scene.unitScale;
    *y = camera.cameraPosition.y / scene.unitScale;
    *z = -camera.cameraPosition.z / scene.unitScale;
}

void CQenPlyr::ShowGuide(int32_t) {}

void CQenPlyr::SetObjectAlpha(const char*, int32_t) {}

void CQenPlyr::SetAttributeAlpha(const char*, int32_t) {}

void CQenPlyr::BeginUpdate() {}

void CQenPlyr::EndUpdate() {}

void CQenPlyr::ApplyFilter(int32_t, int32_t, int32_t, int32_t, int32_t) {}

void CQenPlyr::ResetFilter() {}

void CQenPlyr::GetAttributeTexture(const char*, char* text)
{
    text[0] = '\0';
}

void CQenPlyr::GetAttributeColor(const char*, int32_t* value)
{
    *value = 0;
}

void CQenPlyr::GetObjectTexture(const char*, char* text)
{
    text[0] = '\0';
}

void CQenPlyr::GetObjectColor(const char*, int32_t* value)
{
    *value = 0;
}

void CQenPlyr::MoveCameraRevised(float, float, float) {}

int CQenPlyr::OnJoyClicked(unsigned, unsigned, long)
{
    return 0;
}

float CQenPlyr::GetProjectionAngle()
{
    return nav.projectionAngle;
}

void CQenPlyr::RemapAttributeTexture(const char*) {}

void CQenPlyr::RemapObjectTexture(const char*) {}

void CQenPlyr::SetAttributeMaterial(const char*, int32_t, int32_t) {}

void CQenPlyr::SetObjectMaterial(const char*, int32_t, int32_t) {}

void CQenPlyr::GetAttributeMaterial(const char*, int32_t, int32_t* value)
{
    *value = 0;
}

void CQenPlyr::GetObjectMaterial(const char*, int32_t, int32_t* value)
{
    *value = 0;
}

void CQenPlyr::SetAttributeMap(const char*, int32_t, const char*) {}

void CQenPlyr::SetObjectMap(const char*, int32_t, const char*) {}

void CQenPlyr::GetAttributeMap(const char*, int32_t, char* text)
{
    text[0] = '\0';
}

void CQenPlyr::GetObjectMap(const char*, int32_t, char* text)
{
    text[0] = '\0';
}

void CQenPlyr::SetSelectedObject(int32_t) {}

int32_t CQenPlyr::GetSelectedObject()
{
    for (uint32_t slot = 0; edit.selected && slot < objects.Size(); ++slot)
        if (objects.objects[slot].get() == edit.selected) return static_cast<int32_t>(slot);
    return -1;
}

void CQenPlyr::GetObjectCenter(float*, float*, float*) {}

void CQenPlyr::BlinkAttribute(const char*) {}

void CQenPlyr::ModulateSceneBrightness(float, float, float, float, float, float, float) {}

void CQenPlyr::ResetSceneBrightness() {}

void CQenPlyr::AddKUBAt(const char*, const char*, float, float, float, float, float, float, float, float, float) {}

void CQenPlyr::SetBkColor(int32_t, int32_t) {}

void CQenPlyr::GetBkColor(int32_t which, int32_t* color)
{
    *color = static_cast<int32_t>(which == 0 ? display.bkColor : display.fileBkColor);
}

void CQenPlyr::SetBkImage(int32_t, const char*) {}

void CQenPlyr::GetBkImage(int32_t, char* text)
{
    text[0] = '\0';
}

void CQenPlyr::DeleteObjectByName(const char*, int32_t) {}

void CQenPlyr::SetAttributeMap2(const char*, int32_t, const char*, const char*) {}

void CQenPlyr::SetObjectMap2(const char*, int32_t, const char*, const char*) {}

void CQenPlyr::SetKubMaterial(int32_t, const char*, int32_t, int32_t) {}

void CQenPlyr::GetKubMaterial(int32_t, const char*, int32_t, int32_t* value)
{
    *value = 0;
}

void CQenPlyr::SetKubMap(int32_t, const char*, int32_t, const char*, const char*) {}

void CQenPlyr::GetKubMap(int32_t, const char*, int32_t, char* text)
{
    text[0] = '\0';
}

void CQenPlyr::SetChildObjectScale(int32_t, float, float, float) {}

void CQenPlyr::GetChildObjectScale(int32_t, float*, float*, float*) {}

void CQenPlyr::CopySelectedObject(float, float, float) {}

int32_t CQenPlyr::NotifyMouseWheel(int32_t, int32_t, int32_t)
{
    return 0;
}

void CQenPlyr::SelectAttribute(const char*) {}

void CQenPlyr::GetSelAttr(char* text)
{
    CopyToSlot(text, kPropertyTextSize, editing.selectedAttributeName.c_str());
}

void CQenPlyr::SetSelAttr(const char*) {}

void CQenPlyr::PreSetMetaData(const char*) {}

void CQenPlyr::ScriptSetMetaData(const char*) {}

void CQenPlyr::GetMetaData(char** out)
{
    *out = nullptr;
    if (edit.selected) *out = FileMetadataCopy(*this, edit.selected->fileIndex);
}

void CQenPlyr::ScriptSetBackDrop(const char*, float, float, float, float, float) {}

void CQenPlyr::GetObjectNoFromMetaData(const char*, int32_t* index)
{
    *index = -1;
}

void CQenPlyr::DeleteObjectByNo(int32_t) {}

void CQenPlyr::ExchangeMetaData(const char*, const char*) {}

void CQenPlyr::SetAttributeMetaData(int32_t, const char*, const char*) {}

void CQenPlyr::GetAttributeMetaData(int32_t, const char*, char** out)
{
    *out = nullptr;
}

void CQenPlyr::AttachKUBToWall(const char*, const char*, float, float, float) {}

void CQenPlyr::AddObjectWithParameter(const char*, const char*) {}

void CQenPlyr::SetMetaDataByNo(int32_t, const char*) {}

void CQenPlyr::GetMetaDataByNo(int32_t index, char** out)
{
    if (index < 0 || static_cast<uint32_t>(index) >= objects.Size()) return;
    const kubObject* object = objects.objects[static_cast<uint32_t>(index)].get();
    if (!object) return;
    if (char* text = FileMetadataCopy(*this, object->fileIndex)) *out = text;
}

void CQenPlyr::MoveObject(float, float, float) {}

int32_t CQenPlyr::Undo()
{
    return 0;
}

int32_t CQenPlyr::Redo()
{
    return 0;
}

void CQenPlyr::ApplyVariation(const char*) {}

void CQenPlyr::ScriptSetInitCamParam(float, float, float) {}

void CQenPlyr::SetChildObjectRotation(int32_t, float, float, float) {}

void CQenPlyr::GetChildObjectRotation(int32_t, float*, float*, float*) {}
