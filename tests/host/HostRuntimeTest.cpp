// The browser's half of the scripting runtime: identifiers, object life times, values and page objects.
#include "HostRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace rt = kubhost::runtime;

namespace
{

TEST(HostRuntime, IdentifiersAreInternedOncePerName)
{
    const NPIdentifier a = rt::GetStringIdentifier("SetCameraPosition");
    EXPECT_EQ(a, rt::GetStringIdentifier("SetCameraPosition"));
    EXPECT_NE(a, rt::GetStringIdentifier("setcameraposition"));
    EXPECT_EQ(rt::GetStringIdentifier(nullptr), nullptr);

    const NPUTF8* names[] = {"A", "B", "A"};
    NPIdentifier ids[3];
    rt::GetStringIdentifiers(names, 3, ids);
    EXPECT_EQ(ids[0], ids[2]);
    EXPECT_NE(ids[0], ids[1]);

    NPUTF8* copy = rt::UTF8FromIdentifier(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "SetCameraPosition");
    rt::MemFree(copy);

    const NPIdentifier seven = rt::GetIntIdentifier(7);
    EXPECT_EQ(seven, rt::GetIntIdentifier(7));
    EXPECT_FALSE(rt::IdentifierIsString(seven));
    EXPECT_EQ(rt::IntFromIdentifier(seven), 7);
    EXPECT_EQ(rt::UTF8FromIdentifier(seven), nullptr);
}

int deallocations = 0;
NPObject* CountedAllocate(NPP, NPClass*)
{
    return static_cast<NPObject*>(std::calloc(1, sizeof(NPObject)));
}
void CountedDeallocate(NPObject* object)
{
    ++deallocations;
    std::free(object);
}

TEST(HostRuntime, TheLastReleaseDeallocatesThroughTheClass)
{
    NPClass counted{};
    counted.structVersion = NP_CLASS_STRUCT_VERSION;
    counted.allocate = CountedAllocate;
    counted.deallocate = CountedDeallocate;
    const long live = rt::LiveObjects();
    deallocations = 0;

    NPObject* object = rt::CreateObject(nullptr, &counted);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->_class, &counted);
    EXPECT_EQ(object->referenceCount, 1u);
    EXPECT_EQ(rt::RetainObject(object), object);
    rt::ReleaseObject(object);
    EXPECT_EQ(deallocations, 0);
    rt::ReleaseObject(object);
    EXPECT_EQ(deallocations, 1);
    EXPECT_EQ(rt::LiveObjects(), live);

    // Calls on a class without the callback answer false instead of calling through null.
    NPObject* bare = rt::CreateObject(nullptr, &counted);
    NPVariant result;
    EXPECT_FALSE(rt::Invoke(nullptr, bare, rt::GetStringIdentifier("x"), nullptr, 0, &result));
    EXPECT_FALSE(rt::GetProperty(nullptr, bare, rt::GetStringIdentifier("x"), &result));
    EXPECT_FALSE(rt::HasMethod(nullptr, bare, rt::GetStringIdentifier("x")));
    rt::ReleaseObject(bare);
}

TEST(HostRuntime, PageObjectsAnswerTheirProperties)
{
    const long live = rt::LiveObjects();
    {
        NPObject* window = rt::NewPageObject();
        NPObject* location = rt::NewPageObject();
        rt::SetTextProperty(location, "href", "http://kub.test/index.html");
        rt::SetObjectProperty(window, "location", location);
        rt::ReleaseObject(location); // the window keeps it

        NPVariant value;
        ASSERT_TRUE(rt::GetProperty(nullptr, window, rt::GetStringIdentifier("location"), &value));
        ASSERT_EQ(value.type, NPVariantType_Object);
        NPObject* got = value.value.objectValue;
        NPVariant href;
        ASSERT_TRUE(rt::GetProperty(nullptr, got, rt::GetStringIdentifier("href"), &href));
        EXPECT_EQ(rt::DisplayText(href), "http://kub.test/index.html");
        rt::ReleaseVariantValue(&href);
        EXPECT_EQ(href.type, NPVariantType_Void);
        rt::ReleaseVariantValue(&value);

        EXPECT_FALSE(rt::GetProperty(nullptr, window, rt::GetStringIdentifier("document"), &value));
        EXPECT_TRUE(rt::HasProperty(nullptr, window, rt::GetStringIdentifier("location")));
        rt::ReleaseObject(window);
    }
    EXPECT_EQ(rt::LiveObjects(), live) << "the window and its location are both gone";
}

TEST(HostRuntime, ValuesPrintAsAScriptPrintsThem)
{
    auto number = [](double d) {
        NPVariant v;
        std::memset(&v, 0, sizeof v);
        v.type = NPVariantType_Double;
        v.value.doubleValue = d;
        return v;
    };
    NPVariant none;
    std::memset(&none, 0, sizeof none);
    NPVariant integer = none;
    integer.type = NPVariantType_Int32;
    integer.value.intValue = -42;
    NPVariant flag = none;
    flag.type = NPVariantType_Bool;
    flag.value.boolValue = true;
    NPVariant empty = rt::StringVariant("");
    const struct {
        const char* name;
        NPVariant value;
        const char* text;
    } cases[] = {
        {"void", none, "undefined"},
        {"int", integer, "-42"},
        {"bool", flag, "true"},
        {"whole double", number(3), "3"},
        {"float widened", number(double(0.1f)), "0.10000000149011612"},
        {"negative fraction", number(-2.5), "-2.5"},
        {"NaN", number(std::nan("")), "NaN"},
        {"infinity", number(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {"empty string", empty, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::DisplayText(c.value), c.text) << c.name;
    rt::ReleaseVariantValue(&empty);
}

} // namespace
