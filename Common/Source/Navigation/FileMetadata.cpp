// Metadata of a loaded file. Not yet built: the undoable change comes with editing; until then the text is kept in
// the file's record without an undo step.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::SetMetaData(kubObject* object, const std::string& text)
{
    KubNotYetBuilt("CQenPlyr::SetMetaData");
    if (!object || object->fileIndex < 0 || static_cast<size_t>(object->fileIndex) >= scene.files.size()) return;
    scene.files[static_cast<size_t>(object->fileIndex)].metadata = text;
}
