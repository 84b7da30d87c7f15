// Stand-ins for the appearance setters that applying part records calls, until navigation's own definitions are
// linked in: these are weak, so those replace them. Not yet built: a part record changes no material, texture or
// part metadata.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

__attribute__((weak)) int32_t CQenPlyr::SetMaterial(kubObject*, const char*, int32_t, int32_t)
{
    KubNotYetBuilt("CQenPlyr::SetMaterial");
    return 0;
}

__attribute__((weak)) Texture* CQenPlyr::SetMap(kubObject*, const char*, int32_t, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetMap");
    return nullptr;
}

__attribute__((weak)) void CQenPlyr::SetAMetaData(kubObject*, const char*, const std::string&)
{
    KubNotYetBuilt("CQenPlyr::SetAMetaData");
}
