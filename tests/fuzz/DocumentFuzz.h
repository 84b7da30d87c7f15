// What the document targets share: a player that reads documents for a remote page (no file is fetched), and the
// emptying of the tables a document fills, so that each input starts from empty ones.
#pragma once

#include "Document/DocumentLimits.h"
#include "SceneObject.h"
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

// Every model part's sequence is none or an entry of the sequence table, and the table stays within what documents
// may make it hold.
inline bool SequencesInTable(TestPlayer& player)
{
    const size_t table = player.records.sequences.size();
    if (table > static_cast<size_t>(kMostDocumentSequences)) return false;
    for (kubObject* o = player.objects.Start(KUB_MODEL); o; o = player.objects.Next(KUB_MODEL)) {
        const kubModel& model = *static_cast<const kubModel*>(o);
        for (uint32_t k = 0; k < model.attributeCount; ++k) {
            const int32_t sequence = model.attributes[k].sequence;
            if (sequence != -1 && (sequence < 0 || static_cast<size_t>(sequence) >= table)) return false;
        }
    }
    return true;
}
