// Playing a sound file: the sound player takes paths with ':' between folders.

#include "QenPlyr.h"

#include "Sound.h"

#include <algorithm>
#include <string>

void CQenPlyr::PlaySoundFile(const char* path)
{
    if (!sound || !path) return;
    std::string folders = path;
    std::replace(folders.begin(), folders.end(), '/', ':');
    sound->PlayFile(folders.c_str(), true);
}
