#include "vst3/hosting/module_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/stat.h>
#endif

namespace Steinberg {
namespace {

bool IsDirectory(const std::string& path) {
#if defined(_WIN32)
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

std::string StemOf(std::string path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string BundleBinaryPath(const std::string& bundle) {
  std::string base = bundle;
  while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
#if defined(_WIN32)
  return base + "\\Contents\\x86-win\\" + StemOf(base) + ".vst3";
#else
  return base + "/Contents/x86_64-linux/" + StemOf(base) + ".so";
#endif
}

std::unique_ptr<LoadedModule> LoadedModule::load(const std::string& path, std::string* error) {
  std::unique_ptr<LoadedModule> module(new LoadedModule);
  module->binary_path_ = IsDirectory(path) ? BundleBinaryPath(path) : path;
#if defined(_WIN32)
  module->handle_ = LoadLibraryA(module->binary_path_.c_str());
  if (module->handle_ == nullptr) {
    if (error) *error = "cannot load " + module->binary_path_;
    return nullptr;
  }
  using InitProc = bool (*)();
  if (auto init = reinterpret_cast<InitProc>(module->symbol("InitDll"))) {
    if (!init()) {
      if (error) *error = "InitDll refused";
      return nullptr;
    }
    module->entered_ = true;
  }
#else
  // The module stays mapped until the process exits, as in hosts that never
  // unload: its DFT plans live for the process, and unmapping them would turn
  // reachable memory into lost memory.
  module->handle_ = dlopen(module->binary_path_.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  if (module->handle_ == nullptr) {
    const char* reason = dlerror();
    if (error) *error = reason ? reason : "dlopen failed";
    return nullptr;
  }
  using EntryProc = bool (*)(void*);
  auto entry = reinterpret_cast<EntryProc>(module->symbol("ModuleEntry"));
  if (entry == nullptr || module->symbol("ModuleExit") == nullptr || module->symbol("GetPluginFactory") == nullptr) {
    if (error) *error = "the module lacks ModuleEntry, ModuleExit or GetPluginFactory";
    return nullptr;
  }
  if (!entry(module->handle_)) {
    if (error) *error = "ModuleEntry refused";
    return nullptr;
  }
  module->entered_ = true;
#endif
  return module;
}

LoadedModule::~LoadedModule() {
  if (handle_ == nullptr) return;
  using ExitProc = bool (*)();
#if defined(_WIN32)
  if (entered_) {
    if (auto exit_proc = reinterpret_cast<ExitProc>(symbol("ExitDll"))) exit_proc();
  }
  FreeLibrary(static_cast<HMODULE>(handle_));
#else
  if (entered_) {
    if (auto exit_proc = reinterpret_cast<ExitProc>(symbol("ModuleExit"))) exit_proc();
  }
  dlclose(handle_);
#endif
}

void* LoadedModule::symbol(const char* name) const {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
  return dlsym(handle_, name);
#endif
}

IPluginFactory* LoadedModule::createFactory() const {
  auto get_factory = reinterpret_cast<GetFactoryProc>(symbol("GetPluginFactory"));
  return get_factory ? get_factory() : nullptr;
}

}  // namespace Steinberg
