#pragma once
// Loads a VST 3 module the way hosts do: only through its exports.

#include <memory>
#include <string>

#include "vst3/ipluginbase.h"

namespace Steinberg {

class LoadedModule {
 public:
  // path is a bundle folder (NAME.vst3) or the binary inside it. Calls the
  // platform's module entry; null with a reason in *error on failure.
  static std::unique_ptr<LoadedModule> load(const std::string& path, std::string* error);
  // Calls the module exit, then unloads.
  ~LoadedModule();

  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // A new factory reference (owned by the caller), or null.
  IPluginFactory* createFactory() const;
  // Any other export, or null.
  void* symbol(const char* name) const;
  const std::string& binaryPath() const { return binary_path_; }

 private:
  LoadedModule() = default;
  void* handle_ = nullptr;
  std::string binary_path_;
  bool entered_ = false;
};

// The binary inside a bundle: NAME.vst3/Contents/<arch>/NAME.so (Linux).
std::string BundleBinaryPath(const std::string& bundle);

}  // namespace Steinberg
