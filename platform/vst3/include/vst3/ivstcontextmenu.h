#pragma once
// The host's context menu for a parameter, and the plug-in's entries in it.

#include "vst3/funknown.h"
#include "vst3/vsttypes.h"

namespace Steinberg {

class IPlugView;

namespace Vst {

class IContextMenu;

// The host side of the component handler that can make context menus.
class IComponentHandler3 : public FUnknown {
 public:
  // param_id may be null (a menu for the view, not a parameter).
  virtual IContextMenu* PLUGIN_API createContextMenu(IPlugView* plug_view, const ParamID* param_id) = 0;

  static constexpr FUID iid{0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB};
};

// Called by the host when the user chooses one of the plug-in's entries.
class IContextMenuTarget : public FUnknown {
 public:
  virtual tresult PLUGIN_API executeMenuItem(int32 tag) = 0;

  static constexpr FUID iid{0x3CDF2E75, 0x85D34144, 0xBF86D36B, 0xD7C4894D};
};

// One entry (264 bytes on every platform).
struct IContextMenuItem {
  String128 name;
  int32 tag;
  int32 flags;

  enum Flags {
    kIsSeparator = 1 << 0,
    kIsDisabled = 1 << 1,
    kIsChecked = 1 << 2,
    kIsGroupStart = 1 << 3 | kIsDisabled,
    kIsGroupEnd = 1 << 4 | kIsSeparator,
  };
};
static_assert(sizeof(IContextMenuItem) == 264);

class IContextMenu : public FUnknown {
 public:
  using Item = IContextMenuItem;

  virtual int32 PLUGIN_API getItemCount() = 0;
  virtual tresult PLUGIN_API getItem(int32 index, Item& item, IContextMenuTarget** target) = 0;
  virtual tresult PLUGIN_API addItem(const Item& item, IContextMenuTarget* target) = 0;
  virtual tresult PLUGIN_API removeItem(const Item& item, IContextMenuTarget* target) = 0;
  virtual tresult PLUGIN_API popup(UCoord x, UCoord y) = 0;

  static constexpr FUID iid{0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D};
};

}  // namespace Vst
}  // namespace Steinberg
