// A scene for the document tests, built in code: loaded files of models (each model the file's object 0, 1, ...
// in consecutive slots), optional room walls, and record tables filled by the test.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "SceneObject.h"
#include "TestPlayer.h"

struct RecordScene {
    // Appends a loaded file of count models named "<name>_<k>" to the table.
    void AddFile(const std::string& name, int count)
    {
        const int32_t file = static_cast<int32_t>(p.scene.files.size());
        KUBDATA entry;
        entry.fileName = "/data/" + name + ".kub";
        entry.firstObject = static_cast<int32_t>(p.objects.Size());
        entry.objectCount = count;
        p.scene.files.push_back(entry);
        p.objects.ReAllocate(p.objects.Size() + static_cast<uint32_t>(count));
        for (int k = 0; k < count; ++k) {
            kubModel* m = p.objects.AddModel(file, k);
            std::snprintf(m->name, sizeof m->name, "%s_%d", name.c_str(), k);
        }
    }
    // Appends a clone of the model in slot source as object index of file.
    void AddClone(int32_t file, int32_t index, int32_t source)
    {
        p.objects.ReAllocate(p.objects.Size() + 1);
        p.objects.AddClone(file, index)->source = Model(source);
    }
    // Gives the model in slot material parts with these names.
    void GiveParts(int32_t slot, std::initializer_list<const char*> names)
    {
        kubModel* m = Model(slot);
        m->Create(static_cast<uint32_t>(names.size()), 0, nullptr);
        uint32_t i = 0;
        for (const char* name : names)
            std::strncpy(m->attributes[i++].name, name, sizeof m->attributes[0].name - 1);
    }
    kubModel* Model(int32_t slot) { return dynamic_cast<kubModel*>(p.objects.FindByIndex(slot)); }

    TestPlayer p;
};
