// Playing a sound file. Not yet built: there is no sound output yet, so a scene sound or a part's sound plays
// nothing.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::PlaySoundFile(const char*)
{
    KubNotYetBuilt("CQenPlyr::PlaySoundFile");
}
