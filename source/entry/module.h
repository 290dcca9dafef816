// What the module does when a host loads it, asks it for its factory and
// unloads it, and the VST 2 entry.
#pragma once

#include "vst3/pluginfactory.h"
#include "vst3/vst2/aeffect.h"

namespace orvanto {

// Enters the counted GDI+ global (the first entry starts GDI+).
bool InitModule();
// Leaves it (the last exit shuts GDI+ down).
bool DeinitModule();

// The exports' counted entry and exit: only the first entry and the last
// exit run InitModule and DeinitModule; an exit without entry gives false.
bool EnterModule();
bool LeaveModule();
int ModuleEntryCount();

// A new factory with the processor and controller classes, reference 1.
Steinberg::CPluginFactory* CreatePluginFactory();

// The VST 2 effect record, or null (a host that answers 0 to the version
// query gets nothing, and no factory is made).
AEffect* Vst2Main(audioMasterCallback audio_master);

}  // namespace orvanto
