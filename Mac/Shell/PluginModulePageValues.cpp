/*
 * Follows the names one property at a time and copies the last one's string into value only when
 * every step succeeds; each variant read is kept until the end, so the objects walked through stay
 * alive while they are used.
 */
#include "PluginModulePageValues.h"

#include "BrowserFuncs.h"

#include <vector>

bool ReadStringPath(NPP npp, NPObject* object, std::initializer_list<const char*> names, std::string& value)
{
    std::vector<NPVariant> held; // every value read, released in reverse order at the end
    held.reserve(names.size());
    NPObject* current = object;
    bool found = false;
    std::size_t step = 0;
    for (const char* name : names) {
        NPIdentifier id = NPN_GetStringIdentifier(name);
        NPVariant v;
        v.type = NPVariantType_Void;
        // The first failed step ends the walk with found still false.
        if (!current || !id || !NPN_GetProperty(npp, current, id, &v)) break;
        held.push_back(v);
        const bool last = ++step == names.size();
        if (last) {
            // A null text is accepted only with length zero, giving an empty string.
            if (v.type == NPVariantType_String &&
                (v.value.stringValue.UTF8Characters || !v.value.stringValue.UTF8Length)) {
                const NPString& s = v.value.stringValue;
                value.assign(s.UTF8Characters ? s.UTF8Characters : "", s.UTF8Length);
                found = true;
            }
        } else {
            // A non-object value makes the next step break.
            current = v.type == NPVariantType_Object ? v.value.objectValue : nullptr;
        }
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        NPN_ReleaseVariantValue(&*it);
    return found;
}
