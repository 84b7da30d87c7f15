// A page on this machine for the document tests: the player on a local page whose folder the test fills, with a
// renderer stand-in. Documents handed in with SetSceneInfo or UnmapJSON are loaded by the next ticks.
#pragma once

#include <memory>
#include <string>

#include "FakeThreeDLib.h"
#include "LoadTestPlayer.h"

// The Orv document of the player's scene; "(null)" when none is written.
inline std::string OrvDocument(CQenPlyr& player)
{
    char* text = nullptr;
    player.GetSceneInfo(&text);
    const std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string("(null)");
}

struct LocalDocumentPage : WebPageRig {
    LocalDocumentPage()
    {
        player.SetDocumentBase(("file://" + served.path()).c_str());
        player.renderer = new FakeThreeDLib;
    }
    void Ticks()
    {
        for (int i = 0; i < 3; ++i)
            player.OnTimer(0, 0, 0);
    }
    std::string Orv() { return OrvDocument(player); }
    // The JSON scene description of the scene; "(null)" when none is written.
    std::string Json()
    {
        char* text = nullptr;
        player.MapJSON(&text);
        const std::unique_ptr<char[]> owned(text);
        return text ? std::string(text) : std::string("(null)");
    }
};
