// The editor-view interfaces: identifiers, record layouts and the plain view's
// defaults that hosts rely on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "vst3/editorview.h"
#include "vst3/iplugview.h"
#include "vst3/ivstcontextmenu.h"
#include "vst3/ivstplugview.h"
#include "vst3/vsteditcontroller.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

static_assert(sizeof(ViewRect) == 16 && offsetof(ViewRect, bottom) == 12);
static_assert(sizeof(IContextMenuItem) == 264);
static_assert(offsetof(IContextMenuItem, tag) == 256 && offsetof(IContextMenuItem, flags) == 260);
static_assert(IContextMenuItem::kIsGroupStart == 10 && IContextMenuItem::kIsGroupEnd == 17);

namespace {

// The identifier as its four words, read back from the platform's bytes.
std::string Words(const FUID& id) {
  char text[40];
  std::snprintf(text, sizeof(text), "%08X %08X %08X %08X", static_cast<unsigned>(id.getLong1()),
                static_cast<unsigned>(id.getLong2()), static_cast<unsigned>(id.getLong3()),
                static_cast<unsigned>(id.getLong4()));
  return text;
}

struct IdCase {
  const char* name;
  const FUID* id;
  const char* words;
};

class FrameRecorder : public IPlugFrame {
 public:
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultOk; }
};

}  // namespace

TEST(Vst3Views, InterfaceIdentifiers) {
  const IdCase cases[] = {
      {"IPlugView", &IPlugView::iid, "5BC32507 D06049EA A6151B52 2B755B29"},
      {"IPlugFrame", &IPlugFrame::iid, "367FAF01 AFA94693 8D4DA2A0 ED0882A3"},
      {"IParameterFinder", &IParameterFinder::iid, "0F618302 215D4587 A512073C 77B9D383"},
      {"IComponentHandler3", &IComponentHandler3::iid, "69F11617 D26B400D A4B6B964 7B6EBBAB"},
      {"IContextMenu", &IContextMenu::iid, "2E93C863 0C9C4588 97DBECF5 AD17817D"},
      {"IContextMenuTarget", &IContextMenuTarget::iid, "3CDF2E75 85D34144 BF86D36B D7C4894D"},
      {"Linux::IRunLoop", &Linux::IRunLoop::iid, "18C35366 97764F1A 9C5B8385 7A871389"},
      {"Linux::IEventHandler", &Linux::IEventHandler::iid, "561E65C9 13A0496F 813A2C35 654D7983"},
      {"Linux::ITimerHandler", &Linux::ITimerHandler::iid, "10BDD94F 41424774 821FAD8F ECA72CA9"},
  };
  for (const IdCase& c : cases) EXPECT_EQ(Words(*c.id), c.words) << c.name;
}

TEST(Vst3Views, PlainViewDefaults) {
  ViewRect initial(0, 0, 800, 492);
  auto* view = new CPluginView(&initial);
  EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
  ViewRect size;
  ASSERT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.getWidth(), 800);
  EXPECT_EQ(size.getHeight(), 492);

  ViewRect bigger(0, 0, 820, 500);
  EXPECT_EQ(view->onSize(&bigger), kResultTrue);
  view->getSize(&size);
  EXPECT_EQ(size.right, 820);
  EXPECT_EQ(view->canResize(), kResultFalse);
  EXPECT_EQ(view->onWheel(1.f), kResultFalse);

  FrameRecorder frame;
  EXPECT_EQ(view->setFrame(&frame), kResultOk);
  EXPECT_EQ(view->getPlugFrame(), &frame);
  int window = 0;
  EXPECT_FALSE(view->isAttached());
  EXPECT_EQ(view->attached(&window, kPlatformTypeX11EmbedWindowID), kResultOk);
  EXPECT_EQ(view->getSystemWindow(), &window);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_FALSE(view->isAttached());

  // The view answers its own interface and FUnknown, with a reference each.
  void* obj = nullptr;
  ASSERT_EQ(view->queryInterface(IPlugView::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IPlugView*>(view));
  ASSERT_EQ(view->queryInterface(FUnknown::iid, &obj), kResultOk);
  EXPECT_EQ(view->queryInterface(IParameterFinder::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(view->release(), 2u);
  EXPECT_EQ(view->release(), 1u);
  EXPECT_EQ(view->release(), 0u);
}

namespace {

// Records what an editor view tells its controller.
class ViewWatchingController : public EditController {
 public:
  void editorAttached(EditorView* editor) override { events.push_back(editor == last ? "attached" : "?"); }
  void editorRemoved(EditorView* editor) override { events.push_back(editor == last ? "removed" : "?"); }
  void editorDestroyed(EditorView* editor) override { events.push_back(editor == last ? "destroyed" : "?"); }

  std::vector<std::string> events;
  EditorView* last = nullptr;
};

}  // namespace

TEST(Vst3Views, EditorViewHoldsItsControllerAndReportsToIt) {
  auto* controller = new ViewWatchingController;
  auto* view = new EditorView(controller);
  controller->last = view;
  EXPECT_EQ(view->getController(), controller);
  EXPECT_EQ(controller->getRefCount(), 2);

  int window = 0;
  view->attached(&window, kPlatformTypeX11EmbedWindowID);
  view->removed();
  view->release();
  EXPECT_EQ(controller->events, (std::vector<std::string>{"attached", "removed", "destroyed"}));
  EXPECT_EQ(controller->getRefCount(), 1);
  controller->release();
}
