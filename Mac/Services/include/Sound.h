// The player's sound player and its table of played sound files. Only what the player core uses so far is
// declared here; the platform layer completes it.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CSound
{
public:
    CSound() = default;
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    void Stop();   // stops playback
    void OnTask(); // periodic playback work

    bool playing = false;
    void* movie = nullptr; // the movie being played, null when none
    bool movieDone = true;
};

// Pairs of (sound name, local file) played so far; destroying the table removes the files.
class CSoundColl
{
public:
    CSoundColl() = default;
    ~CSoundColl();
    CSoundColl(const CSoundColl&) = delete;
    CSoundColl& operator=(const CSoundColl&) = delete;

    // Appends a pair; ignored once the table holds 50.
    void Add(const std::string& name, const std::string& localPath);

    std::vector<std::pair<std::string, std::string>> sounds;
};
