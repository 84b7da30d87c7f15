// A page on this machine for the document tests: the player on a local page whose folder the test fills, with a
// renderer stand-in. Documents handed in with SetSceneInfo or UnmapJSON are loaded by the next ticks.
#pragma once

#include <string>

#include "FakeThreeDLib.h"
#include "LoadTestPlayer.h"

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
    std::string Json() { return SceneDescription(player); }
};
