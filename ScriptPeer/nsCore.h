// The component interfaces' layouts that older browsers script plug-ins through, declared here so that the peer
// links no library of a browser: interface identifiers, result codes, nsISupports and nsIClassInfo. Every interface
// is a class of pure virtual methods only, so its virtual table holds exactly its slots in declaration order.
#pragma once

#include <cstdint>
#include <cstring>

typedef uint32_t nsresult;

constexpr nsresult NS_OK = 0;
constexpr nsresult NS_ERROR_NOT_IMPLEMENTED = 0x80004001u;
constexpr nsresult NS_NOINTERFACE = 0x80004002u;
constexpr nsresult NS_ERROR_NULL_POINTER = 0x80004003u;

// An interface identifier: a 32-bit word, two 16-bit words, eight bytes; 16 bytes in all.
struct nsID {
    uint32_t m0;
    uint16_t m1;
    uint16_t m2;
    uint8_t m3[8];

    // Compared as four 32-bit words.
    bool Equals(const nsID& other) const
    {
        uint32_t a[4], b[4];
        std::memcpy(a, this, sizeof a);
        std::memcpy(b, &other, sizeof b);
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
    }
};
static_assert(sizeof(nsID) == 16, "an interface identifier is 16 bytes");

// {00000000-0000-0000-c000-000000000046}
constexpr nsID kISupportsIID = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {986c11d0-f340-11d4-9075-0010a4e73d9a}
constexpr nsID kIClassInfoIID = {0x986c11d0, 0xf340, 0x11d4, {0x90, 0x75, 0x00, 0x10, 0xa4, 0xe7, 0x3d, 0x9a}};
// nsINPMacKub: {d647c316-2ed3-438f-ad56-8c9c5045cff9}
constexpr nsID kIScriptableIID = {0xd647c316, 0x2ed3, 0x438f, {0xad, 0x56, 0x8c, 0x9c, 0x50, 0x45, 0xcf, 0xf9}};

// Destructors are protected and not virtual: an interface's table holds its methods only, and objects are freed
// by their own Release.
class nsISupports
{
public:
    virtual nsresult QueryInterface(const nsID& iid, void** result) = 0;
    virtual uint32_t AddRef() = 0;  // the new count
    virtual uint32_t Release() = 0; // the new count; 0 freed the object

protected:
    ~nsISupports() = default;
};

class nsIClassInfo : public nsISupports
{
public:
    virtual nsresult GetInterfaces(unsigned int* count, nsID*** array) = 0;
    virtual nsresult GetHelperForLanguage(unsigned int language, nsISupports** helper) = 0;
    virtual nsresult GetContractID(char** contractID) = 0;
    virtual nsresult GetClassDescription(char** description) = 0;
    virtual nsresult GetClassID(nsID** classID) = 0;
    virtual nsresult GetImplementationLanguage(unsigned int* language) = 0;
    virtual nsresult GetFlags(unsigned int* flags) = 0;
    virtual nsresult GetClassIDNoAlloc(nsID* classID) = 0;

protected:
    ~nsIClassInfo() = default;
};

// Class-information flags and the language code of natively compiled classes.
constexpr unsigned int kClassInfoDomObject = 8;
constexpr unsigned int kClassInfoPluginObject = 16;
constexpr unsigned int kLanguageCPlusPlus = 1;
