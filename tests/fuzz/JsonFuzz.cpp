// Arbitrary bytes as a JSON text from a page, then every typed read and the writer over what was parsed.
#include "KubJson.h"

#include <cstdint>
#include <string>

namespace {

void Walk(const kubjson::Value& value, std::string& out, int depth)
{
    double d = 0;
    float f = 0;
    int32_t i = 0;
    std::string s;
    bool b = false;
    kubjson::AsNumber(value, d);
    kubjson::AsFloat(value, f);
    kubjson::AsInt(value, i);
    kubjson::AsBool(value, b);
    if (kubjson::AsString(value, s)) kubjson::AppendString(out, s);
    if (kubjson::AsNumber(value, d)) kubjson::AppendNumber(out, d);
    if (depth > 8) return;
    if (const kubjson::Array* array = kubjson::AsArray(value))
        for (const kubjson::Value& item : *array)
            Walk(item, out, depth + 1);
    if (const kubjson::Object* object = kubjson::AsObject(value))
        for (const auto& member : *object)
            Walk(member.second, out, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kubjson::Value value;
    if (!kubjson::Parse(reinterpret_cast<const char*>(data), size, value)) return 0;
    std::string out;
    Walk(value, out, 0);
    kubjson::Value again;
    kubjson::Parse(kubjson::Serialize(value), again);
    return 0;
}
