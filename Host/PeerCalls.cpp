// The older browser's road to the player: the peer obtained through the instance's values, its methods called by
// slot with converted arguments.

#include "PeerCalls.h"

#include "HostRuntime.h"
#include "MethodTable.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kubhost
{

// ---- Arguments ----

const ScriptValue* PeerArgs::At(int position, const char* kind)
{
    // Only the first error is kept, so the message names the earliest argument that failed.
    if (position < 0 || size_t(position) >= values.size()) {
        if (error.empty()) error = "too few arguments";
        return nullptr;
    }
    const ScriptValue& v = values[size_t(position)];
    const bool numeric =
        v.type == NPVariantType_Int32 || v.type == NPVariantType_Double || v.type == NPVariantType_Bool;
    // A "text" argument also takes numbers and booleans, which Text turns into text; any other
    // kind takes only Int32, Double or Bool, so a string passed as a number fails.
    const bool fits = std::strcmp(kind, "text") == 0 ? (v.type == NPVariantType_String || numeric) : numeric;
    if (!fits) {
        // Positions count from 0 but the message counts from 1: position 0 reads "argument 1 is
        // not a number".
        if (error.empty()) error = "argument " + std::to_string(position + 1) + " is not a " + kind;
        return nullptr;
    }
    return &v;
}

int32_t PeerArgs::Int(int position)
{
    const ScriptValue* v = At(position, "number");
    if (!v) return 0;
    if (v->type == NPVariantType_Int32) return v->integer;
    if (v->type == NPVariantType_Bool) return v->boolean ? 1 : 0;
    // Cut towards zero within the 32-bit range; NaN reads as 0.
    if (std::isnan(v->number)) return 0;
    // For example 3.9 gives 3, -3.9 gives -3 and 1e10 clamps to the int32 maximum.
    const double cut = std::trunc(v->number);
    if (cut <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (cut >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(cut);
}

float PeerArgs::Float(int position)
{
    const ScriptValue* v = At(position, "number");
    if (!v) return 0.0f;
    if (v->type == NPVariantType_Int32) return float(v->integer);
    if (v->type == NPVariantType_Bool) return v->boolean ? 1.0f : 0.0f;
    const double limit = double(std::numeric_limits<float>::max());
    if (std::isnan(v->number)) return std::numeric_limits<float>::quiet_NaN();
    // Doubles beyond float's range become an infinity of their sign (1e39 gives +inf) rather than
    // being cast.
    if (v->number > limit) return std::numeric_limits<float>::infinity();
    if (v->number < -limit) return -std::numeric_limits<float>::infinity();
    return float(v->number);
}

const char* PeerArgs::Text(int position)
{
    const ScriptValue* v = At(position, "text");
    if (!v) return "";
    if (v->type == NPVariantType_String) return v->text.c_str();
    // A non-string is kept as its display text in texts; a deque keeps earlier elements in place
    // on push_back, so pointers from earlier Text calls stay valid.
    NPVariant variant = ToVariant(*v);
    texts.push_back(runtime::DisplayText(variant));
    return texts.back().c_str();
}

bool PeerArgs::Valid(int count)
{
    // A count of 0 or less skips the count check, leaving only conversion errors.
    if (error.empty() && count > 0 && size_t(count) > values.size()) error = "too few arguments";
    return error.empty();
}

// ---- Results ----

PeerResult::PeerResult()
{
    // Zeroed and typed void, so a method that sets no out value gives a void result.
    std::memset(&value, 0, sizeof value);
    value.type = NPVariantType_Void;
}

PeerResult::~PeerResult()
{
    runtime::ReleaseVariantValue(&value);
}

void PeerResult::SetInt(int32_t v)
{
    value.type = NPVariantType_Int32;
    value.value.intValue = v;
}

void PeerResult::SetNumber(float v)
{
    value.type = NPVariantType_Double;
    value.value.doubleValue = double(v);
}

void PeerResult::SetText(char* text)
{
    // The previous value is released before the new one is stored, and text is freed once the
    // variant has been built from it.
    runtime::ReleaseVariantValue(&value);
    value = runtime::StringVariant(text ? text : "");
    runtime::MemFree(text);
}

// ---- The page's peer ----

bool PagePeer::Obtain(NPP npp, const NPPluginFuncs& funcs, std::string& error)
{
    // A peer already held answers at once, with no second query and no extra reference.
    if (peer) return true;
    if (!funcs.getvalue) {
        error = "the instance answers no values";
        return false;
    }
    nsID* iid = nullptr;
    if (funcs.getvalue(npp, NPPVpluginScriptableIID, &iid) != NPERR_NO_ERROR || !iid) {
        error = "the instance names no scriptable interface";
        return false;
    }
    // The identifier's block is the browser's from now on.
    const nsID wanted = *iid;
    runtime::MemFree(iid);
    nsISupports* supports = nullptr;
    if (funcs.getvalue(npp, NPPVpluginScriptableInstance, &supports) != NPERR_NO_ERROR || !supports) {
        error = "the instance has no scriptable peer";
        return false;
    }
    void* found = nullptr;
    // On success QueryInterface adds its own reference to found, so supports can be released
    // whatever the outcome.
    const nsresult queried = supports->QueryInterface(wanted, &found);
    supports->Release(); // the query's reference is the page's from now on
    if (queried != NS_OK || !found) {
        error = "the scriptable peer does not implement its own interface";
        return false;
    }
    peer = static_cast<nsINPMacKub*>(found);
    return true;
}

void PagePeer::Release()
{
    if (peer) peer->Release();
    // Nulling the pointer makes a second Release, including the destructor's, do nothing.
    peer = nullptr;
}

bool PagePeer::Call(const ScriptCall& call, std::string& result, std::string& error)
{
    if (!peer) {
        error = "the element has no scriptable peer";
        return false;
    }
    int index = -1;
    // Either name column matches, with no break, so when several rows match the last one's index
    // is used.
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        if (call.method == m.name || call.method == m.peerName) index = m.index;
    if (index < 0) {
        error = call.method + " is not a method of the element";
        return false;
    }
    PeerArgs args(call.args);
    PeerResult outcome;
    if (!CallPeerMethod(peer, index, args, outcome)) {
        error = call.method + ": " + args.error;
        return false;
    }
    // The arguments converted and the method ran, but its result code was not NS_OK.
    if (outcome.result != NS_OK) {
        error = call.method + " raised an error";
        return false;
    }
    result = runtime::DisplayText(outcome.value);
    return true;
}

} // namespace kubhost
