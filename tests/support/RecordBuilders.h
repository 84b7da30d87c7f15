// Runs the object builders over a loaded scene file as the scene-file appender does, for tests of the builders
// alone: base = the table size, the table grown by the file's object count, one builder per record kind in file
// order with its running count, the file's animation groups appended (elements moved by base), then the route
// particle. Lights and the first camera record only for a first file.
#pragma once

#include "Kub.h"
#include "QenPlyr.h"

#include <cstdint>

inline uint32_t BuildRecords(CQenPlyr& player, CKub& kub, bool firstFile = true)
{
    const uint32_t base = player.objects.Size();
    const uint32_t count = static_cast<uint32_t>(kub.objects.size());
    player.objects.ReAllocate(base + count);
    uint32_t models = 0, lights = 0, cameras = 0, dummies = 0, clones = 0, billboards = 0, bones = 0, skins = 0;
    for (uint32_t i = 0; i < count; ++i) {
        switch (kub.objects[i].kind) {
        case KUB_KIND_MODEL:
            player.AddModel(base, i, models++, kub);
            break;
        case KUB_KIND_LIGHT:
            if (firstFile)
                player.AddLight(base, i, lights++, kub);
            else
                player.AddDummy(base, i, dummies++, kub);
            break;
        case KUB_KIND_CAMERA:
            if (firstFile && cameras == 0)
                player.AddCamera(base, i, cameras++, kub);
            else
                player.AddDummy(base, i, dummies++, kub);
            break;
        case KUB_KIND_DUMMY:
            player.AddDummy(base, i, dummies++, kub);
            break;
        case KUB_KIND_CLONE:
            player.AddClone(base, i, clones++, kub);
            break;
        case KUB_KIND_BILLBOARD:
            player.AddBillboard(base, i, billboards++, kub);
            break;
        case KUB_KIND_BONE:
            player.AddBone(base, i, bones++, kub);
            break;
        case KUB_KIND_SKIN:
            player.AddSkin(base, i, skins++, kub);
            break;
        default:
            break;
        }
    }
    for (ANIMGROUP group : kub.animGroups) {
        for (ANIMGROUPELEM& element : group.elements)
            element.objectIndex += base;
        player.scene.animGroups.push_back(group);
    }
    if (kub.hasRoutes)
        player.AddRtes(base, count, 0, kub);
    else if (kub.hasAirc)
        player.AddAirc(base, count, 0, kub);
    return base;
}
