// The media module's table: one entry per reader that needs FFmpeg.
#include "KubMedia.h"
#include "MovieReader.h"
#include "SoundReader.h"

namespace
{

const KubMediaInterface kMedia = {
    KUB_MEDIA_VERSION,
    sizeof(KubMediaInterface),
    &ReadMovie,
    &DecodeSound,
};

} // namespace

extern "C" const KubMediaInterface* KubMediaEntry(uint32_t version)
{
    return version >= 1 && version <= kMedia.version ? &kMedia : nullptr;
}
