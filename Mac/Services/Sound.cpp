// Sound playback and the table of played sound files. Not yet built: there is no sound output, so nothing ever
// plays; the table keeps its pairs and removes their files when it goes, as the full version does.

#include "Sound.h"
#include "NotYetBuilt.h"

#include "WinShims.h"

CSound::~CSound()
{
    Stop();
}

void CSound::Stop()
{
    playing = false;
    movie = nullptr;
    movieDone = true;
}

void CSound::OnTask()
{
    KubNotYetBuilt("CSound::OnTask");
}

CSoundColl::~CSoundColl()
{
    for (const auto& sound : sounds)
        if (!sound.second.empty()) fsunlink(sound.second.c_str());
}

void CSoundColl::Add(const std::string& name, const std::string& localPath)
{
    if (sounds.size() >= 50) return;
    sounds.emplace_back(name, localPath);
}
