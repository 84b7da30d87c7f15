// The page's questions about the loaded files: their names on one line, one line per file with its metadata and
// first object, and the files with their listed objects and the parts that carry metadata as JSON. Each refreshes
// the files' deleted flags first and changes nothing else.
//
// Sections: names | the answer handed out | GetKubNames and GetOrvInfo | GetOrvInfo2

#include <new>
#include <cstring>
#include <string>

#include "KubJson.h"
#include "KubMath.h"
#include "PathUtil.h"
#include "QenPlyr.h"

namespace
{

// ---- Names ----

// Which query names a generated room: the line queries know the string form only, the JSON one both.
enum class RoomNames { None, StringForm, BothForms };

// The file's name without its directory and its four-character extension; a name of fewer than four characters
// is kept whole. An empty name stands for a generated room.
std::string DisplayName(const KUBDATA& file, RoomNames rooms)
{
    if (file.fileName.empty()) {
        if (rooms != RoomNames::None && file.kind == 2) return "(madori)";
        if (rooms == RoomNames::BothForms && file.kind == 4) return "(madori2)";
        return std::string();
    }
    std::string name = GetFileNameString(file.fileName);
    if (name.size() >= 4) name.erase(name.size() - 4);
    return name;
}

std::string TextOf(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// ---- The answer handed out ----

// A new[] copy for the scripting layer; null when it cannot be had (the page then gets an empty text).
void HandOut(const std::string& text, char** out)
{
    try {
        *out = NewTextCopy(text.c_str());
    } catch (const std::bad_alloc&) {
        *out = nullptr;
    }
}

} // namespace

// ---- GetKubNames and GetOrvInfo ----

void CQenPlyr::GetKubNames(char** out)
{
    *out = nullptr;
    ResetKubDeleted();
    std::string text;
    for (size_t i = 0; i < scene.files.size(); ++i) {
        if (i) text += ',';
        if (scene.files[i].deleted) text += '*';
        text += DisplayName(scene.files[i], RoomNames::None);
    }
    HandOut(text, out);
}

void CQenPlyr::GetOrvInfo(char** out)
{
    *out = nullptr;
    ResetKubDeleted();
    std::string text;
    for (const KUBDATA& file : scene.files) {
        if (file.deleted) text += '*';
        text += DisplayName(file, RoomNames::StringForm) + "," + file.metadata + "," +
                std::to_string(file.rootObject) + "\r\n";
    }
    HandOut(text, out);
}

// ---- GetOrvInfo2 ----

namespace
{

// The JSON answer keeps its one-key-per-line layout with tab indents, but every text goes through the JSON
// writer: names and metadata come from files and pages and may hold quotes, backslashes or control characters.
class OrvInfoWriter
{
public:
    explicit OrvInfoWriter(CQenPlyr& player) : p(player) {}

    std::string Write()
    {
        text = "[\n";
        bool firstFile = true;
        const uint32_t size = p.objects.Size();
        for (uint32_t slot = 0; slot < size;) {
            const int32_t file = FileOf(slot);
            if (file < 0) {
                ++slot;
                continue;
            }
            // A run: the slots from here on whose objects share this file, empty or foreign slots passed over.
            uint32_t end = slot + 1;
            while (end < size && (FileOf(end) == file || FileOf(end) == kSkipped))
                ++end;
            if (!firstFile) text += ",\n";
            firstFile = false;
            WriteFile(static_cast<size_t>(file), slot, end);
            slot = end;
        }
        if (!firstFile) text += "\n";
        text += "]";
        return text;
    }

private:
    static constexpr int32_t kSkipped = -2;

    // The loaded file of the slot's object; kSkipped for an empty slot or a file index that names no file.
    int32_t FileOf(uint32_t slot) const
    {
        const kubObject* object = p.objects.objects[slot].get();
        if (!object || object->fileIndex < 0 || static_cast<size_t>(object->fileIndex) >= p.scene.files.size())
            return kSkipped;
        return object->fileIndex;
    }

    void Key(const char* indent, const char* key)
    {
        text += indent;
        kubjson::AppendString(text, key);
        text += ':';
    }
    void StringLine(const char* indent, const char* key, const std::string& value)
    {
        Key(indent, key);
        kubjson::AppendString(text, value);
    }

    void WriteFile(size_t fileIndex, uint32_t first, uint32_t end)
    {
        const KUBDATA& file = p.scene.files[fileIndex];
        text += "\t{\n";
        StringLine("\t\t", "filename", DisplayName(file, RoomNames::BothForms));
        text += ",\n";
        Key("\t\t", "deleted");
        text += file.deleted ? "true" : "false";
        text += ",\n";
        StringLine("\t\t", "metadata", file.metadata);
        text += ",\n";
        Key("\t\t", "objs");
        text += "[";
        bool firstObject = true;
        for (uint32_t slot = first; slot < end; ++slot) {
            kubObject* object = p.objects.objects[slot].get();
            if (!object || object->fileIndex != static_cast<int32_t>(fileIndex) || !IsListed(*object)) continue;
            text += firstObject ? "\n" : ",\n";
            firstObject = false;
            WriteObject(*object, *CQenPlyr::ModelOf(object));
        }
        text += "\n\t\t]\n\t}";
    }

    bool IsListed(kubObject& object)
    {
        if (object.deleted || !object.visible || Magnitude(object.scale) < 0.001f) return false;
        const kubModel* model = CQenPlyr::ModelOf(&object);
        if (!model) return false;
        if (model->roomKind != RoomKindModel) return true;
        if (!model->pickable && !model->hasWallParts) return false;
        _D3DMATRIX world;
        p.GetWorldTransform(world, &object);
        return !IsScaleToZero(world);
    }

    void WriteObject(const kubObject& object, const kubModel& model)
    {
        text += "\t\t\t{\n";
        Key("\t\t\t\t", "objno");
        kubjson::AppendNumber(text, object.objectIndex);
        text += ",\n";
        StringLine("\t\t\t\t", "objname", TextOf(model.name, sizeof model.name));
        text += ",\n";
        if (object.groupId != -1) {
            Key("\t\t\t\t", "group");
            kubjson::AppendNumber(text, object.groupId);
            text += ",\n";
        }
        if (!object.metadata.empty()) {
            StringLine("\t\t\t\t", "metadata", object.metadata);
            text += ",\n";
        }
        Key("\t\t\t\t", "atrs");
        text += "[";
        bool firstPart = true;
        for (uint32_t i = 0; i < model.attributeCount; ++i) {
            const kubAttribute& part = model.attributes[i];
            if (part.metadata.empty()) continue;
            text += firstPart ? "\n" : ",\n";
            firstPart = false;
            WritePart(part);
        }
        text += "\n\t\t\t\t]\n\t\t\t}";
    }

    void WritePart(const kubAttribute& part)
    {
        text += "\t\t\t\t\t{\n";
        StringLine("\t\t\t\t\t\t", "atrname", TextOf(part.name, sizeof part.name));
        text += ",\n";
        if (const Texture* texture = part.textures[kubAttribute::TextureBase]) {
            std::string value = GetFileNameString(texture->title);
            if (!texture->packagePath.empty()) value += ":" + GetFileNameString(texture->packagePath);
            StringLine("\t\t\t\t\t\t", "filename", value);
            text += ",\n";
        }
        StringLine("\t\t\t\t\t\t", "metadata", part.metadata);
        text += "\n\t\t\t\t\t}";
    }

    CQenPlyr& p;
    std::string text;
};

} // namespace

void CQenPlyr::GetOrvInfo2(char** out)
{
    *out = nullptr;
    ResetKubDeleted();
    HandOut(OrvInfoWriter(*this).Write(), out);
}
