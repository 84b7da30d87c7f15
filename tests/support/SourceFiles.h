// Reading checked-in files of the source tree, for the tests that hold generated pages to what the code gives today.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// A checked-in file of the source tree by its path from the root, "" when it cannot be read.
inline std::string SourceFile(const std::string& relative)
{
    std::string path = __FILE__;
    path = path.substr(0, path.rfind("/tests/")) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
