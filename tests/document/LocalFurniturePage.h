// A local page whose folder holds furniture files of one model (part Wood) each, furn_a.kub to furn_c.kub; documents
// are loaded as the page's SetSceneInfo and UnmapJSON load them, at the next tick.
#pragma once

#include <string>

#include "FakeThreeDLib.h"
#include "KubWriter.h"
#include "LoadTestPlayer.h"

struct LocalFurniturePage : WebPageRig {
    LocalFurniturePage()
    {
        for (const char* name : {"furn_a.kub", "furn_b.kub", "furn_c.kub"})
            served.Write(name, kubwriter::MinimalScene().File());
        player.SetDocumentBase(("file://" + served.path()).c_str());
        player.renderer = new FakeThreeDLib;
        player.SetProperty("onload", "loaded");
    }
    void Ticks()
    {
        for (int i = 0; i < 3; ++i)
            player.OnTimer(0, 0, 0);
    }
    void Load(const std::string& document)
    {
        player.SetSceneInfo(document.c_str());
        Ticks();
    }
    void Unmap(const std::string& description)
    {
        player.ScriptUnmapJSON(description.c_str());
        Ticks();
    }
    // The "filename" line of one of the folder's files.
    std::string File(const char* name) const { return "filename=\"" + served.path() + "/" + name + "\"\n"; }
};
