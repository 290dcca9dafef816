#pragma once
// Platform switches of the VST 3 binary interface.

#if defined(_WIN32)
#define SMTG_OS_WINDOWS 1
#define SMTG_OS_LINUX 0
#define SMTG_OS_MACOS 0
// Identifiers use COM's byte order and result codes COM's values.
#define COM_COMPATIBLE 1
#elif defined(__APPLE__)
#define SMTG_OS_WINDOWS 0
#define SMTG_OS_LINUX 0
#define SMTG_OS_MACOS 1
#define COM_COMPATIBLE 0
#else
#define SMTG_OS_WINDOWS 0
#define SMTG_OS_LINUX 1
#define SMTG_OS_MACOS 0
#define COM_COMPATIBLE 0
#endif

// Every interface method is stdcall on 32-bit Windows (x64 has a single
// convention, and GCC warns about the attribute there).
#if defined(_WIN32) && !defined(_WIN64)
#define SMTG_STDMETHODCALLTYPE __stdcall
#else
#define SMTG_STDMETHODCALLTYPE
#endif
#define PLUGIN_API SMTG_STDMETHODCALLTYPE

#if defined(_WIN32)
#define SMTG_EXPORT_SYMBOL __declspec(dllexport)
#else
#define SMTG_EXPORT_SYMBOL __attribute__((visibility("default")))
#endif
