// The browser functions the player calls on its own behalf: URL requests whose answer comes back as a stream, and
// the one page property the tick reads. The plug-in shell wires them to the browser's function table; tests and
// the host give their own. The stream itself comes back through the player (AppendData, SaveDataAsFile,
// AbortProcessing), which the shell calls from the browser's stream callbacks.
#pragma once

#include <cstdint>
#include <string>

class IBrowserStreams
{
public:
    virtual ~IBrowserStreams() = default;

    // Asks the browser to fetch url for the instance and to hand back notifyData when the request ends. A null
    // target returns the answer as a stream to the plug-in. Answers 0 when the browser took the request, else the
    // browser's error code (the request will never end).
    virtual int32_t GetURLNotify(void* instance, const char* url, const char* target, void* notifyData) = 0;
    // The same as a POST of length bytes of buffer (the header block and body as one text when isFile is false).
    virtual int32_t PostURLNotify(void* instance, const char* url, const char* target, uint32_t length,
                                  const char* buffer, bool isFile, void* notifyData) = 0;

    // The "visibility" property of the plug-in element's "style" object, as text. False when the element, its
    // style or the value cannot be read.
    virtual bool GetElementVisibility(void* instance, std::string& value) = 0;
};
