// Test fakes record each call as one text, "name(arg,arg)", so tests compare call sequences as strings.
#pragma once

#include <sstream>
#include <string>
#include <vector>

class CallRecorder
{
public:
    std::vector<std::string> calls;

    // The recorded calls whose name is name, in order.
    std::vector<std::string> CallsOf(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.compare(0, name.size() + 1, name + "(") == 0) found.push_back(call);
        return found;
    }

protected:
    template <class... Args> void Record(const char* name, const Args&... args)
    {
        std::ostringstream out;
        out << name << "(";
        const char* separator = "";
        ((out << separator, Put(out, args), separator = ","), ...);
        (void)separator;
        out << ")";
        calls.push_back(out.str());
    }

private:
    template <class T> static void Put(std::ostringstream& out, const T& value) { out << value; }
    template <class T> static void Put(std::ostringstream& out, T* value) { out << (value ? "ptr" : "null"); }
    static void Put(std::ostringstream& out, const char* value) { out << (value ? value : "null"); }
};
