// The room builder's writers of JSON-form room parts, which the JSON scene description calls for the walls, floors
// and ceilings of a generated room. Not yet built: they add no keys, so such a room is written without its walls2,
// floors2 and ceilings2 objects' contents. The room builder's own file replaces these.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

#include "KubJson.h"

void CQenPlyr::WallToJSON(const kubModel*, kubjson::Object&)
{
    KubNotYetBuilt("CQenPlyr::WallToJSON");
}

void CQenPlyr::FloorToJSON(const kubModel*, kubjson::Object&)
{
    KubNotYetBuilt("CQenPlyr::FloorToJSON");
}

void CQenPlyr::CeilingToJSON(const kubModel*, kubjson::Object&)
{
    KubNotYetBuilt("CQenPlyr::CeilingToJSON");
}
