// The player's sound player and its table of downloaded sound files.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class SoundStream;

// The sound that is playing or has just ended.
struct SoundMovie {
    std::string path;         // the file it was read from
    bool removeFile = false;  // the file is removed when the sound is disposed of
};

// Plays one sound file at a time in the background: a new sound cuts the one playing off. Every operation does
// nothing when the sound output could not be opened.
class CSound
{
public:
    CSound();
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // path: a file path in the ':'-separated style the player hands over. A file that does not decode plays
    // nothing and leaves no movie.
    void PlayFile(const char* path, bool background);
    // The per-tick service: disposes of a sound that is done.
    void OnTask();
    // Stops a sound still playing and disposes of it.
    void ClearTask();
    // Stops a sound still playing; it is disposed of by the next OnTask, ClearTask or PlayFile.
    void Stop();
    // The file of the sound just started (a temporary copy nobody else keeps) is removed when that sound is
    // disposed of, or at once when it plays nothing.
    void RemoveFileWhenDone(const std::string& posixPath);

    std::unique_ptr<SoundMovie> movie; // null when none
    bool available = false;            // the sound output was opened

private:
    std::unique_ptr<SoundStream> output;
};

// Pairs of (sound name, local file) of downloaded sounds; destroying the table removes the files.
class CSoundColl
{
public:
    static constexpr size_t kMaxSounds = 50;

    CSoundColl() = default;
    ~CSoundColl();
    CSoundColl(const CSoundColl&) = delete;
    CSoundColl& operator=(const CSoundColl&) = delete;

    // Appends a pair; answers false, recording nothing, once the table holds kMaxSounds.
    bool Add(const std::string& name, const std::string& localPath);
    // The file of the first pair whose name equals name exactly (case and all); false, path untouched, when none.
    bool Get(const std::string& name, std::string& path) const;

    std::vector<std::pair<std::string, std::string>> sounds; // also: count, names, paths
};
