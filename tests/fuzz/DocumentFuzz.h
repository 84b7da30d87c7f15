// What the document targets share: a player that reads documents for a remote page (no file is fetched), and the
// emptying of the tables a document fills, so that each input starts from empty ones.
#pragma once

#include "TestPlayer.h"

inline TestPlayer* NewDocumentPlayer()
{
    auto* p = new TestPlayer;
    p->SetDocumentBase("http://page.example/");
    p->load.localLoad = 0;
    p->load.baseDirectory = "http://page.example/docs/";
    p->docs.orvversion = 2;
    return p;
}

inline void ClearDocumentTables(TestPlayer& player)
{
    player.scene.files.clear();
    player.records.objParams.clear();
    player.records.atrParams.clear();
    player.records.chunks.clear();
    player.records.groups.clear();
    player.records.sequences.clear();
    player.records.groupCount = 0;
    player.view.cameraHistory.clear();
    player.calls.clear(); // the events a test player records would pile up
    player.opened.clear();
}
