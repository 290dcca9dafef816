// The module's exports; everything else stays hidden (the version script on
// Linux, the module-definition file on Windows, which gives the stdcall
// factory its undecorated name).
#include "entry/module.h"

#if defined(_WIN32)
#define HX_EXPORT extern "C"
#else
#define HX_EXPORT extern "C" __attribute__((visibility("default")))
#endif

HX_EXPORT Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory() {
  try {
    return orvanto::CreatePluginFactory();
  } catch (...) {
    return nullptr;
  }
}

HX_EXPORT bool InitDll() { return orvanto::EnterModule(); }
HX_EXPORT bool ExitDll() { return orvanto::LeaveModule(); }

#if !defined(_WIN32)
// Linux hosts require these two and call them around the factory.
HX_EXPORT bool ModuleEntry(void* /*shared_library_handle*/) { return orvanto::EnterModule(); }
HX_EXPORT bool ModuleExit() { return orvanto::LeaveModule(); }
#endif

HX_EXPORT AEffect* VSTPluginMain(audioMasterCallback audio_master) {
  try {
    return orvanto::Vst2Main(audio_master);
  } catch (...) {
    return nullptr;
  }
}

// Old VST 2 hosts look for "main"; g++ refuses a pointer-returning main, so
// the name is an alias of VSTPluginMain (in exports.def on Windows).
#if !defined(_WIN32)
__asm__(".globl main\n.set main, VSTPluginMain\n.type main, @function\n");
#endif
