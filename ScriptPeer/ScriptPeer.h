// The scriptable peer: one object per plug-in instance for browsers that script plug-ins through component
// interfaces. It is an nsINPMacKub (first base, at the object's start) and an nsIClassInfo through its second base;
// either base's nsISupports methods act on the whole peer. Its scripting methods call the plug-in's exported
// functions through the pointers the last MOZ_GetScriptablePeer bound.
#pragma once

#include "MethodTable.h"
#include "nsINPMacKub.h"

class nsPluginInstance;

// The class information: the flags and the language, nothing else.
class nsClassInfoMixin : public nsIClassInfo
{
public:
    nsresult GetInterfaces(unsigned int* count, nsID*** array) override;
    nsresult GetHelperForLanguage(unsigned int language, nsISupports** helper) override;
    nsresult GetContractID(char** contractID) override;
    nsresult GetClassDescription(char** description) override;
    nsresult GetClassID(nsID** classID) override;
    nsresult GetImplementationLanguage(unsigned int* language) override;
    nsresult GetFlags(unsigned int* flags) override;
    nsresult GetClassIDNoAlloc(nsID* classID) override;

protected:
    ~nsClassInfoMixin() = default;
};

class nsScriptablePeer final : public nsINPMacKub, public nsClassInfoMixin
{
public:
    explicit nsScriptablePeer(nsPluginInstance* instance);
    ~nsScriptablePeer(); // releases nothing; Release frees the peer
    nsScriptablePeer(const nsScriptablePeer&) = delete;
    nsScriptablePeer& operator=(const nsScriptablePeer&) = delete;

    nsresult QueryInterface(const nsID& iid, void** result) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    void SetInstance(nsPluginInstance* instance);
    void SetPlayer(void* player); // null detaches the peer: its methods then reach no player

    NS_DECL_NSINPMACKUB

private:
    CPlyrCtrl* Player() const { return static_cast<CPlyrCtrl*>(player); }

    int32_t refCount = 0;
    nsPluginInstance* instance;
    void* player = nullptr;
};

// Binds the plug-in module's 223 exported scripting functions by name; a name it lacks leaves its pointer null.
void BindFunctions(void* plugin);
