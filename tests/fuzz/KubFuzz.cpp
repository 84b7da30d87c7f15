// Kub reader on arbitrary bytes: load from a file, and on success walk every part through the accessors.
#include "Kub.h"
#include "KubWriter.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace
{

// Inputs and inflated copies go to memory-backed storage when there is one: disk writes would dominate each run.
const kubwriter::ScratchDir& Scratch()
{
    if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
    static const kubwriter::ScratchDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const kubwriter::ScratchDir& dir = Scratch();
    static const std::string path = dir.path() + "input.kub";
    kubwriter::WriteFile(path, kubwriter::Bytes(data, data + size));

    CKub kub;
    if (kub.Load(path.c_str()) == KUB_OK) {
        std::vector<INDEX> corners;
        for (uint32_t m = 0; m < kub.meshes.size(); ++m)
            for (uint32_t p = 0; p < kub.meshes[m].partCount; ++p) {
                corners.assign(3 * size_t(kub.MeshGetNumFaces(m, p)), INDEX{});
                kub.MeshGetFacesOfAttribute(m, p, corners.data());
                kub.MeshGetUvpOfAttribute(m, p, corners.data());
                kub.MeshGetColorsOfAttribute(m, p, corners.data());
            }
    }
    kub.Close();
    return 0;
}
