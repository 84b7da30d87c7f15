// Object-table skeletons of generated rooms. Not yet built: no skeleton is made and the room builders give up.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

int CQenPlyr::CreateScene()
{
    KubNotYetBuilt("CQenPlyr::CreateScene");
    return 0;
}

int CQenPlyr::CreateScene2(int, int, int)
{
    KubNotYetBuilt("CQenPlyr::CreateScene2");
    return 0;
}
