// A scene for the editing tests, built in code: count models, each the only object of its own loaded file
// ("furn_N.kub", name "furn_N"), box (-1..1)^3, at the origin, with undo recording on (extraui 4 | 16, as the
// scene set-up leaves it) unless the test says otherwise.
#pragma once

#include <cstdio>
#include <string>

#include "SceneObject.h"
#include "TestPlayer.h"

struct EditScene {
    explicit EditScene(int count, int extraui = 4 | 16)
    {
        p.overlay.extraui = extraui;
        p.operations.enabled = (extraui & 4) && (extraui & 16);
        p.objects.ReAllocate(static_cast<uint32_t>(count));
        for (int i = 0; i < count; ++i) {
            kubModel* m = p.objects.AddModel(i, 0);
            std::snprintf(m->name, sizeof m->name, "furn_%d", i);
            m->boxMin = {-1, -1, -1};
            m->boxMax = {1, 1, 1};
            m->UpdateOffset({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
            KUBDATA file;
            file.fileName = "furn_" + std::to_string(i) + ".kub";
            file.firstObject = i;
            file.objectCount = 1;
            p.scene.files.push_back(file);
        }
    }

    kubModel* Model(int slot) { return static_cast<kubModel*>(p.objects.FindByIndex(slot)); }

    // Gives the model material parts named part0, part1, ...
    void GiveParts(int slot, uint32_t count)
    {
        kubModel* m = Model(slot);
        m->Create(count, 0, nullptr);
        for (uint32_t i = 0; i < count; ++i)
            std::snprintf(m->attributes[i].name, sizeof m->attributes[i].name, "part%u", i);
    }

    TestPlayer p;
};
