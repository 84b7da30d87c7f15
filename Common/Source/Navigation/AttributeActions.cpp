// The actions of a material part: its link, its sound and its animation group, run when a click, a double click,
// the game pad or the camera's touch matches the part's trigger mask.
//
// A link that runs script ("javascript:", "vbscript:", "data:") only reaches a part when its scene file shares
// the page's origin: the material loader drops it otherwise, so what is stored here may be followed.

#include "QenPlyr.h"

#include <cctype>
#include <cstring>
#include <string>

#include "Attribute.h"
#include "PathUtil.h"

namespace
{

constexpr uint16_t kTouchTrigger = 4;
constexpr uint16_t kNoGroup = 0xFFFF;
constexpr uint16_t kGroupNotInFile = 0xFFFE;

bool IsKubLink(const std::string& link)
{
    // The extension of the path part: a query or fragment after it does not count.
    const std::string path = link.substr(0, link.find_first_of("?#"));
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".kub";
}

} // namespace

int CQenPlyr::FireAttribute(kubAttribute* part, uint16_t trigger)
{
    if (!part) return 0;
    int ran = 0;
    if (trigger & part->triggerMask) {
        if (part->link.size() > 3) {
            if (IsKubLink(part->link)) {
                load.reloadPending = 1;
                load.reloadUrl = part->link;
            } else {
                Fire_OnLink(part->link.c_str(), nav.openlinkinsamewindow ? "_self" : "_blank");
            }
            ran = 1;
        }
        if (part->sound.size() > 3) {
            if (load.localLoad) {
                PlaySoundFile(part->sound.c_str());
            } else {
                std::string local;
                if (soundColl.Get(part->sound, local))
                    PlaySoundFile(local.c_str());
                else
                    DownloadFile(part->sound, DownloadPartSound);
            }
            ran = 1;
        }
        if (part->animationGroup != kNoGroup && part->animationGroup != kGroupNotInFile) {
            AddAnimationGroup(part->animationGroup, 1, 1);
            operations.pushoperation();
            ran = 1;
        }
    }
    if (ran || nav.debugattribute)
        Fire_OnClick(std::string(part->name, strnlen(part->name, sizeof part->name)).c_str());
    if (trigger == kTouchTrigger && pad.ffbEnable) ForceFeedBack();
    return ran;
}
