// Textures of generated-room parts: the texture texts of JSON-form parts applied to a part, the texture text of a
// string-form part for documents, and turning a floor's texture.
//
// Sections: texture texts in | texture text out | texture angle

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PathUtil.h"
#include "QenPlyr.h"
#include "Room/TextureNames.h"
#include "StringUtil.h"
#include "ThreeDLib.h"

namespace
{

// Alpha of a part whose base texture is "blank.gif": drawn with the translucent parts, so whatever lies behind shows.
constexpr float kBlankAlpha = 0.99f;
// Scene length over which a floor texture repeats once.
constexpr float kFloorRepeat = 181.8f;

} // namespace

std::string WrittenTextureName(const Texture& texture, const std::string& name)
{
    return texture.absolutePath ? name : GetFileNameString(name);
}

std::string TextureReference(const Texture& texture)
{
    std::string text = WrittenTextureName(texture, texture.title);
    if (!texture.packagePath.empty()) text.append(":").append(WrittenTextureName(texture, texture.packagePath));
    return text;
}

// ---- Texture texts in ----

void CQenPlyr::SetMadori2Tex(kubAttribute* part, const std::string& tex, const std::string& spc,
                             const std::string& directory)
{
    const auto apply = [&](const std::string& text, int kind) {
        if (text.empty()) return;
        const std::vector<std::string> pieces = SplitByColon(text);
        const std::string image = pieces.empty() ? std::string() : pieces[0];
        if (kind == Texture::Base && image == "blank.gif") part->colour[3] = kBlankAlpha;
        CreateTexture(part, kind, image.c_str());
        if (pieces.size() > 1 && part->textures[kind]) {
            const std::string& package = pieces[1];
            part->textures[kind]->packagePath =
                IsRelativeString(package) ? MakeAbsolutePathString(directory, package) : package;
        }
    };
    apply(tex, Texture::Base);
    apply(spc, Texture::Specular);
}

// ---- Texture text out ----

std::string CQenPlyr::GetMadori1Tex(const kubAttribute* part)
{
    const Texture* texture = part->textures[Texture::Base];
    if (!texture) return std::string();
    std::vector<std::string> pieces = {WrittenTextureName(*texture, texture->title),
                                       WrittenTextureName(*texture, texture->packagePath)};
    std::vector<std::string> meta = Split(part->metadata, ":");
    meta.resize(std::max<std::size_t>(meta.size(), 3));
    pieces.insert(pieces.end(), meta.begin(), meta.end());
    const int32_t sequence = GetUndeletedSequence(part->sequence);
    if (sequence != -1) pieces.push_back(std::to_string(sequence));
    while (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();

    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        text += (i ? ":" : "") + pieces[i];
    return text;
}

// ---- Texture angle ----

void CQenPlyr::SetTextureAngle(const char* partName, float degrees)
{
    draw.redrawRequest = 1;
    if (!partName) return;
    for (kubObject* o = objects.Start(KUB_MODEL); o; o = objects.Next(KUB_MODEL)) {
        kubModel* model = static_cast<kubModel*>(o);
        if (model->deleted || (model->roomKind != RoomKindMadori && model->roomKind != RoomKindFloor)) continue;
        uint32_t index = 0;
        while (index < model->attributeCount &&
               std::strncmp(model->attributes[index].name, partName, sizeof model->attributes[index].name) != 0)
            ++index;
        if (index == model->attributeCount) continue;
        // In the single room model only its floor part turns.
        if (model->roomKind == RoomKindMadori &&
            (int64_t(index) < model->segmentCount ||
             int64_t(index) > int64_t(model->attributeCount) - model->segmentCount - 2))
            return;

        kubAttribute& part = model->attributes[index];
        const kubPoint low(model->boxMin.x / scene.unitScale, model->boxMin.z / scene.unitScale);
        const kubPoint high(model->boxMax.x / scene.unitScale, model->boxMax.z / scene.unitScale);
        const kubPoint centre((high.x - low.x) / 2 / kFloorRepeat, (high.y - low.y) / 2 / kFloorRepeat);
        part.textureAngle = static_cast<float>(degrees * M_PI / 180);
        DISPLAYLIST* list = part.displayList.get();
        if (list) {
            const uint32_t corners = list->cornerCount / 3 * 3;
            for (uint32_t k = 0; k < corners; ++k) {
                INDEX& corner = list->corners[k];
                const _D3DVECTOR& v = list->vertices[corner.vertex];
                kubPoint uv((v.x - low.x) / kFloorRepeat, (v.z - low.y) / kFloorRepeat);
                kubPoint::RotateCenter(uv, centre, part.textureAngle);
                corner.baseUV = {uv.x, uv.y};
            }
            if (renderer) renderer->deleteVBO(list, 4);
        }
        return;
    }
}
