// Mounted volumes as the operating system lists them; the path helpers compare a path's first component with
// their names to tell an absolute local path from a relative one.
#pragma once

#include <string>

class VolumeProvider
{
public:
    virtual ~VolumeProvider() = default;
    // Name of the volume at index (1, 2, ...) into name; false when there is no such volume.
    virtual bool VolumeName(int index, std::string& name) const = 0;
};

// The provider in use: the machine's own (one volume, the root, whose name is the empty text) unless a test has
// put another in place.
const VolumeProvider& CurrentVolumes();

// Puts provider in place of the machine's (not owned; null puts the machine's back).
void SetVolumeProvider(const VolumeProvider* provider);
