// Animation control. Not yet built: Stop does the part the scene's life cycle relies on (the playlist is
// emptied); restoring skinned vertices and resetting route particles come with animation playback.

#include "QenPlyr.h"

void CQenPlyr::Stop()
{
    playlist.Clear();
}
