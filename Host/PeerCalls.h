// The page's road to the player through the scriptable peer, as an older browser takes it: it asks the instance for
// the scriptable interface's identifier and for the scriptable instance, queries the instance's nsISupports for
// nsINPMacKub and calls the interface's methods through its virtual table, converting the page's values to the
// interface's kinds and the out values back to page values. The method table is the interface's description.
#pragma once

#include "KubNPAPI.h"
#include "ScriptCall.h"
#include "nsINPMacKub.h"

#include <deque>
#include <string>
#include <vector>

namespace kubhost
{

// The page's arguments as the interface's kinds. A value that cannot become the kind asked for, or one that is
// missing, makes the call invalid; extra values are ignored, as the older browsers ignore them.
class PeerArgs
{
public:
    explicit PeerArgs(const std::vector<ScriptValue>& values) : values(values) {}
    int32_t Int(int position);
    float Float(int position);
    const char* Text(int position); // valid as long as this object
    // Every conversion so far held and the page gave at least count values; otherwise error says why.
    bool Valid(int count);
    std::string error;

private:
    const ScriptValue* At(int position, const char* kind);

    const std::vector<ScriptValue>& values;
    std::deque<std::string> texts;
};

// A method's outcome as the page sees it: its result code and its out value as a page value.
class PeerResult
{
public:
    PeerResult();
    ~PeerResult();
    PeerResult(const PeerResult&) = delete;
    PeerResult& operator=(const PeerResult&) = delete;

    void Done(nsresult code) { result = code; }
    void SetInt(int32_t value);
    void SetNumber(float value);
    // A text in the browser's memory, freed here; null reads as an empty text.
    void SetText(char* text);

    nsresult result = NS_OK;
    NPVariant value;
};

// Calls the method of table row index. False when the arguments do not convert (a.error says why).
bool CallPeerMethod(nsINPMacKub* peer, int index, PeerArgs& a, PeerResult& r);

// One instance's peer as the page holds it: one reference of the page's, given back by Release.
class PagePeer
{
public:
    PagePeer() = default;
    ~PagePeer() { Release(); }
    PagePeer(const PagePeer&) = delete;
    PagePeer& operator=(const PagePeer&) = delete;

    // Asks the instance for the identifier and the scriptable instance and queries the interface; false with a
    // message when the instance offers none.
    bool Obtain(NPP npp, const NPPluginFuncs& funcs, std::string& error);
    nsINPMacKub* Interface() const { return peer; }
    // The page lets go of the peer; nothing when it holds none.
    void Release();
    // Calls the method named by the call; result is the out value as the page prints it.
    bool Call(const ScriptCall& call, std::string& result, std::string& error);

private:
    nsINPMacKub* peer = nullptr;
};

} // namespace kubhost
