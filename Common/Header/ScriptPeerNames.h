// The names the plug-in module and the scriptable peer module find each other by, in the bundle's Contents/MacOS.
#pragma once

// The peer module, loaded by the plug-in from its own folder.
constexpr const char* kScriptPeerModuleName = "ScriptPeer.bundle";
// The plug-in module, whose exported scripting functions the peer binds.
constexpr const char* kPluginModuleName = "KubPlugin.so";
// The plug-in's export of the browser's allocator: void* KubBrowserMemAlloc(uint32_t size), the browser's block or
// null. The peer's texts come from it, so the browser frees them with its own deallocator.
constexpr const char* kBrowserMemAllocExport = "KubBrowserMemAlloc";
