// This machine has one file-system tree: a single volume, the root, whose name is empty, so that a path
// beginning with '/' names it.
#include "Volumes.h"

namespace
{

class RootVolume : public VolumeProvider
{
public:
    bool VolumeName(int index, std::string& name) const override
    {
        if (index != 1) return false;
        name.clear();
        return true;
    }
};

const RootVolume kRootVolume;
const VolumeProvider* g_provider = nullptr;

} // namespace

const VolumeProvider& CurrentVolumes()
{
    return g_provider ? *g_provider : kRootVolume;
}

void SetVolumeProvider(const VolumeProvider* provider)
{
    g_provider = provider;
}
