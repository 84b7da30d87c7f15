// Arbitrary bytes as a page's variation text, applied to a small scene (linked furniture in a group, a child, a
// textured part, a mesh to remap) with undo recording, then undone and redone. Whatever the text, the values it
// reaches stay numbers and the step it made undoes cleanly.
#include "../navigation/EditScene.h"
#include "MeshScene.h"

#include <cmath>
#include <string>

namespace
{

void Check(const kubModel& model)
{
    bool good = std::isfinite(model.offsetScale.x) && std::isfinite(model.offsetScale.y) &&
                std::isfinite(model.offsetScale.z);
    for (uint32_t i = 0; i < model.attributeCount; ++i) {
        const kubAttribute& part = model.attributes[i];
        good = good && part.colour[3] >= 0 && part.colour[3] <= 1 && std::isfinite(part.brightness) &&
               part.reflectionType <= 3 && part.passThrough <= 1 && part.power <= 100;
    }
    if (!good) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    EditScene s(3, 4 | 8 | 16 | 64);
    CQenPlyr& p = s.p;
    p.load.documentBase = "http://shop.example/page.html";
    for (int i = 0; i < 3; ++i) {
        s.GiveParts(i, 2);
        p.scene.files[size_t(i)].fileName = "http://shop.example/furn_sofa.kub";
    }
    s.Model(0)->groupId = s.Model(1)->groupId = 1;
    s.Model(2)->parentIndex = 0;
    s.Model(2)->fileIndex = 0;
    s.Model(0)->hasChildren = 1;
    Texture* wood = p.textures.Add("http://shop.example/tex/wood.png", false);
    kubAttribute& part = s.Model(0)->attributes[0];
    part.textures[kubAttribute::TextureBase] = part.originalTextures[kubAttribute::OriginalBase] = wood;
    kubModel* mesh = mesh_scene::AddMeshModel(p, 1, {{mesh_scene::LevelGrid(0, 0, 10, 10, 0, 2, true)}});
    std::snprintf(mesh->attributes[0].name, sizeof mesh->attributes[0].name, "part0");
    mesh->attributes[0].textures[kubAttribute::TextureBase] = wood;
    p.edit.selected = s.Model(0);

    p.ApplyVariation(text.c_str());
    for (int i = 0; i < 3; ++i)
        Check(*s.Model(i));
    Check(*mesh);
    p.Undo();
    p.Redo();
    p.Undo();
    for (int i = 0; i < 3; ++i)
        Check(*s.Model(i));
    return 0;
}
