// The edit-controller base of our VST 3 layer: interfaces and identifiers as
// hosts see them, the parameter container, value clamping and the gestures
// that go to the host's component handler.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/host_fakes.h"
#include "vst3/ustring.h"
#include "vst3/vsteditcontroller.h"
#include "vst3/vstparameters.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using halvex::test::HandlerCall;
using halvex::test::RecordingHandler;

static_assert(sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260);
static_assert(offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776 && offsetof(ParameterInfo, unitId) == 784);
static_assert(offsetof(ParameterInfo, flags) == 788);
static_assert(kLatencyChanged == 8 && ParameterInfo::kIsBypass == 0x10000 && ParameterInfo::kCanAutomate == 1);

namespace {

std::string Narrow(const TChar* text) { return Utf8FromString16(text); }

struct Words {
  uint32 l1, l2, l3, l4;
};

TEST(EditControllerInterfaces, IdentifiersAreTheInterfaceWords) {
  const struct {
    const FUID& iid;
    Words words;
  } cases[] = {
      {IEditController::iid, {0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E}},
      {IEditController2::iid, {0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038}},
      {IComponentHandler::iid, {0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6}},
  };
  for (const auto& c : cases) {
    const FUID expected(c.words.l1, c.words.l2, c.words.l3, c.words.l4);
    EXPECT_EQ(std::memcmp(c.iid.toTUID(), expected.toTUID(), 16), 0);
    EXPECT_EQ(c.iid.getLong1(), c.words.l1);
    EXPECT_EQ(c.iid.getLong4(), c.words.l4);
  }
}

TEST(EditControllerInterfaces, AnswersItsInterfacesWithOneCountedReference) {
  auto* controller = new EditController;
  void* obj = nullptr;
  ASSERT_EQ(controller->queryInterface(IEditController::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IEditController*>(controller));
  static_cast<IEditController*>(obj)->release();
  ASSERT_EQ(controller->queryInterface(IEditController2::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IEditController2*>(controller));
  static_cast<IEditController2*>(obj)->release();
  ASSERT_EQ(controller->queryInterface(IConnectionPoint::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IConnectionPoint*>(controller));
  static_cast<IConnectionPoint*>(obj)->release();
  ASSERT_EQ(controller->queryInterface(IPluginBase::iid, &obj), kResultOk);
  static_cast<IPluginBase*>(obj)->release();
  EXPECT_EQ(controller->queryInterface(IComponentHandler::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(controller->getRefCount(), 1);
  // Calls through the interface pointer reach the same object.
  IEditController* ec = controller;
  EXPECT_EQ(ec->getParameterCount(), 0);
  EXPECT_EQ(ec->createView(ViewType::kEditor), nullptr);
  EXPECT_EQ(controller->release(), 0u);
}

// Calls through the interface tables the way a C host does: slot n of the
// sub-object's table, with the sub-object as the first argument.
template <class Fn>
Fn Slot(void* interface_pointer, int slot) {
  void** table = *static_cast<void***>(interface_pointer);
  return reinterpret_cast<Fn>(table[slot]);
}

TEST(EditControllerInterfaces, SlotOrderSeenFromACHost) {
  // The state and help entries of the bare base all answer alike; these
  // overrides tell them apart.
  struct Controller : EditController {
    Controller() { parameters.addParameter(u"Gain", u"dB", 0, 0.5, 1, 3); }
    tresult PLUGIN_API setComponentState(IBStream*) override { return called("setComponentState"); }
    tresult PLUGIN_API setState(IBStream*) override { return called("setState"); }
    tresult PLUGIN_API openHelp(TBool) override { return called("openHelp"); }
    tresult PLUGIN_API openAboutBox(TBool) override { return called("openAboutBox"); }
    tresult called(const char* name) {
      last = name;
      return kResultOk;
    }
    std::string last;
  };
  auto* controller = new Controller;
  auto* host = new HostApplication;
  void* ec = static_cast<IEditController*>(controller);
  using Init = tresult(PLUGIN_API*)(void*, FUnknown*);
  using Plain = tresult(PLUGIN_API*)(void*);
  using Count = int32(PLUGIN_API*)(void*);
  using Info = tresult(PLUGIN_API*)(void*, int32, ParameterInfo*);
  using ToString = tresult(PLUGIN_API*)(void*, ParamID, ParamValue, TChar*);
  using FromString = tresult(PLUGIN_API*)(void*, ParamID, TChar*, ParamValue*);
  using Convert = ParamValue(PLUGIN_API*)(void*, ParamID, ParamValue);
  using Get = ParamValue(PLUGIN_API*)(void*, ParamID);
  using Set = tresult(PLUGIN_API*)(void*, ParamID, ParamValue);
  using Handler = tresult(PLUGIN_API*)(void*, IComponentHandler*);
  using View = void*(PLUGIN_API*)(void*, FIDString);
  using Stream = tresult(PLUGIN_API*)(void*, IBStream*);
  EXPECT_EQ(Slot<Init>(ec, 3)(ec, host), kResultOk);
  EXPECT_EQ(controller->getHostContext(), host);
  EXPECT_EQ(Slot<Stream>(ec, 5)(ec, nullptr), kResultOk);
  EXPECT_EQ(controller->last, "setComponentState");
  EXPECT_EQ(Slot<Stream>(ec, 6)(ec, nullptr), kResultOk);
  EXPECT_EQ(controller->last, "setState");
  EXPECT_EQ(Slot<Stream>(ec, 7)(ec, nullptr), kNotImplemented);  // getState of the bare base
  EXPECT_EQ(Slot<Count>(ec, 8)(ec), 1);
  ParameterInfo info{};
  EXPECT_EQ(Slot<Info>(ec, 9)(ec, 0, &info), kResultOk);
  EXPECT_EQ(info.id, 3u);
  String128 text;
  EXPECT_EQ(Slot<ToString>(ec, 10)(ec, 4, 0.5, text), kResultFalse);
  TChar number[] = u"0.125";
  ParamValue parsed = 0.0;
  EXPECT_EQ(Slot<FromString>(ec, 11)(ec, 3, number, &parsed), kResultOk);
  EXPECT_EQ(parsed, 0.125);
  EXPECT_EQ(Slot<Convert>(ec, 12)(ec, 3, 0.25), 0.25);
  EXPECT_EQ(Slot<Convert>(ec, 13)(ec, 3, 0.75), 0.75);
  EXPECT_EQ(Slot<Set>(ec, 15)(ec, 3, 2.0), kResultOk);
  EXPECT_EQ(Slot<Get>(ec, 14)(ec, 3), 1.0);
  auto* handler = new RecordingHandler;
  EXPECT_EQ(Slot<Handler>(ec, 16)(ec, handler), kResultOk);
  EXPECT_EQ(controller->getComponentHandler(), handler);
  EXPECT_EQ(handler->referenceCount(), 2u);
  EXPECT_EQ(Slot<View>(ec, 17)(ec, "editor"), nullptr);

  void* ec2 = static_cast<IEditController2*>(controller);
  using Mode = tresult(PLUGIN_API*)(void*, int32);
  using Check = tresult(PLUGIN_API*)(void*, TBool);
  EXPECT_EQ(Slot<Mode>(ec2, 3)(ec2, kLinearMode), kResultOk);
  EXPECT_EQ(controller->getKnobMode(), kLinearMode);
  Slot<Check>(ec2, 4)(ec2, 1);
  EXPECT_EQ(controller->last, "openHelp");
  Slot<Check>(ec2, 5)(ec2, 1);
  EXPECT_EQ(controller->last, "openAboutBox");

  // The connection point: connect, notify, disconnect.
  auto* peer = new EditController;
  void* cp = static_cast<IConnectionPoint*>(controller);
  using Link = tresult(PLUGIN_API*)(void*, IConnectionPoint*);
  using Notify = tresult(PLUGIN_API*)(void*, IMessage*);
  EXPECT_EQ(Slot<Link>(cp, 3)(cp, peer), kResultOk);
  EXPECT_EQ(controller->getPeer(), peer);
  EXPECT_EQ(Slot<Notify>(cp, 5)(cp, nullptr), kInvalidArgument);
  EXPECT_EQ(Slot<Link>(cp, 4)(cp, peer), kResultOk);
  EXPECT_EQ(controller->getPeer(), nullptr);
  peer->release();

  // The host's handler, seen through its table.
  void* h = static_cast<IComponentHandler*>(handler);
  using Edit = tresult(PLUGIN_API*)(void*, ParamID);
  using Perform = tresult(PLUGIN_API*)(void*, ParamID, ParamValue);
  using Restart = tresult(PLUGIN_API*)(void*, int32);
  Slot<Edit>(h, 3)(h, 9);
  Slot<Perform>(h, 4)(h, 9, 0.75);
  Slot<Edit>(h, 5)(h, 9);
  Slot<Restart>(h, 6)(h, kLatencyChanged);
  const std::vector<HandlerCall> expected = {{HandlerCall::kBegin, 9, 0.0, 0},
                                             {HandlerCall::kPerform, 9, 0.75, 0},
                                             {HandlerCall::kEnd, 9, 0.0, 0},
                                             {HandlerCall::kRestart, 0, 0.0, kLatencyChanged}};
  EXPECT_EQ(handler->calls, expected);

  // terminate drops the parameters, the handler and the host context.
  EXPECT_EQ(Slot<Plain>(ec, 4)(ec), kResultOk);
  EXPECT_EQ(controller->getParameterCount(), 0);
  EXPECT_EQ(handler->referenceCount(), 1u);
  EXPECT_EQ(controller->getHostContext(), nullptr);
  EXPECT_EQ(controller->release(), 0u);
  handler->release();
  host->release();
}

class EditControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller_ = new TestController;
    host_ = new HostApplication;
    ASSERT_EQ(controller_->initialize(host_), kResultOk);
  }
  void TearDown() override {
    controller_->terminate();
    controller_->release();
    host_->release();
  }
  Parameter* add(ParamID tag, ParamValue def = 0.25, int32 steps = 0) {
    return parameters().addParameter(u"Level", u"dB", steps, def, ParameterInfo::kCanAutomate, tag);
  }
  ParameterContainer& parameters() { return controller_->container(); }

  struct TestController : EditController {
    ParameterContainer& container() { return parameters; }
  };

  TestController* controller_ = nullptr;
  HostApplication* host_ = nullptr;
};

TEST_F(EditControllerTest, StoredValuesStayWithinZeroAndOne) {
  add(7);
  const struct {
    double in;
    double stored;
  } cases[] = {{0.25, 0.25}, {1.5, 1.0}, {-2.0, 0.0}, {1.0, 1.0}, {0.0, 0.0},
               {std::numeric_limits<double>::quiet_NaN(), 1.0}, {std::numeric_limits<double>::infinity(), 1.0},
               {-std::numeric_limits<double>::infinity(), 0.0}, {0.1, 0.1}};
  for (const auto& c : cases) {
    EXPECT_EQ(controller_->setParamNormalized(7, c.in), kResultOk);
    EXPECT_EQ(controller_->getParamNormalized(7), c.stored) << c.in;
  }
  EXPECT_EQ(controller_->setParamNormalized(8, 0.5), kResultFalse);
  EXPECT_EQ(controller_->getParamNormalized(8), 0.0);
}

TEST_F(EditControllerTest, ContainerKeepsOrderDefaultsAndCutsLongTexts) {
  std::u16string long_title(300, u'a');
  parameters().addParameter(long_title.c_str(), nullptr, 3, 0.75, 0x10001, 12, 0);
  add(3, 0.5);
  ASSERT_EQ(controller_->getParameterCount(), 2);
  ParameterInfo info{};
  ASSERT_EQ(controller_->getParameterInfo(0, info), kResultOk);
  EXPECT_EQ(info.id, 12u);
  EXPECT_EQ(strlen16(info.title), 127);
  EXPECT_EQ(info.units[0], 0);
  EXPECT_EQ(info.shortTitle[0], 0);
  EXPECT_EQ(info.stepCount, 3);
  EXPECT_EQ(info.defaultNormalizedValue, 0.75);
  EXPECT_EQ(info.flags, 0x10001);
  ASSERT_EQ(controller_->getParameterInfo(1, info), kResultOk);
  EXPECT_EQ(Narrow(info.title), "Level");
  EXPECT_EQ(Narrow(info.units), "dB");
  // A fresh parameter holds its default.
  EXPECT_EQ(controller_->getParamNormalized(12), 0.75);
  EXPECT_EQ(controller_->getParamNormalized(3), 0.5);
  EXPECT_EQ(controller_->getParameterInfo(2, info), kResultFalse);
  EXPECT_EQ(controller_->getParameterInfo(-1, info), kResultFalse);
  EXPECT_EQ(parameters().addParameter(static_cast<Parameter*>(nullptr)), nullptr);
}

TEST_F(EditControllerTest, UnknownTagsFallBackAsHostsExpect) {
  String128 text;
  text[0] = u'x';
  EXPECT_EQ(controller_->getParamStringByValue(99, 0.5, text), kResultFalse);
  EXPECT_EQ(text[0], u'x');
  ParamValue v = -1.0;
  TChar number[] = u"0.5";
  EXPECT_EQ(controller_->getParamValueByString(99, number, v), kResultFalse);
  EXPECT_EQ(controller_->normalizedParamToPlain(99, 0.3), 0.3);
  EXPECT_EQ(controller_->plainParamToNormalized(99, 0.3), 0.3);
  add(1);
  EXPECT_EQ(controller_->getParamValueByString(1, number, v), kResultOk);
  EXPECT_EQ(v, 0.5);
  EXPECT_EQ(controller_->getParamStringByValue(1, 0.5, text), kResultOk);
  EXPECT_EQ(Narrow(text), "0.5000");
}

TEST_F(EditControllerTest, GesturesGoToTheHandlerOrFail) {
  EXPECT_EQ(controller_->beginEdit(1), kResultFalse);
  EXPECT_EQ(controller_->performEdit(1, 0.5), kResultFalse);
  EXPECT_EQ(controller_->endEdit(1), kResultFalse);
  EXPECT_EQ(controller_->getComponentHandler(), nullptr);

  auto* handler = new RecordingHandler;
  ASSERT_EQ(controller_->setComponentHandler(handler), kResultOk);
  EXPECT_EQ(handler->referenceCount(), 2u);
  EXPECT_EQ(controller_->beginEdit(4), kResultOk);
  EXPECT_EQ(controller_->performEdit(4, 1.5), kResultOk);
  handler->answer = kResultFalse;
  EXPECT_EQ(controller_->endEdit(4), kResultFalse);
  const std::vector<HandlerCall> expected = {
      {HandlerCall::kBegin, 4, 0.0, 0}, {HandlerCall::kPerform, 4, 1.5, 0}, {HandlerCall::kEnd, 4, 0.0, 0}};
  EXPECT_EQ(handler->calls, expected);
  EXPECT_EQ(controller_->startGroupEdit(), kNotImplemented);

  // terminate drops the handler's reference and the parameters.
  add(1);
  controller_->terminate();
  EXPECT_EQ(handler->referenceCount(), 1u);
  EXPECT_EQ(controller_->getParameterCount(), 0);
  handler->release();
}

TEST_F(EditControllerTest, SecondInitializeIsRefusedUntilTerminate) {
  EXPECT_EQ(controller_->initialize(host_), kResultFalse);
  controller_->terminate();
  EXPECT_EQ(controller_->initialize(nullptr), kResultOk);
  EXPECT_EQ(controller_->initialize(nullptr), kResultFalse);
}

TEST(ParameterKinds, RangeAndListMapTheirPlainValues) {
  RangeParameter range(u"Gain", 1, u"dB", -24.0, 24.0, 6.0);
  EXPECT_DOUBLE_EQ(range.getInfo().defaultNormalizedValue, 0.625);
  EXPECT_DOUBLE_EQ(range.getNormalized(), 0.625);
  EXPECT_DOUBLE_EQ(range.toPlain(0.25), -12.0);
  EXPECT_DOUBLE_EQ(range.toNormalized(48.0), 1.0);
  String128 text;
  range.setPrecision(1);
  range.toString(0.5, text);
  EXPECT_EQ(Utf8FromString16(text), "0.0");

  StringListParameter list(u"Mode", 2);
  list.appendString(u"A");
  list.appendString(u"B");
  list.appendString(u"C");
  EXPECT_EQ(list.getInfo().stepCount, 2);
  EXPECT_EQ(list.getInfo().flags & ParameterInfo::kIsList, ParameterInfo::kIsList);
  list.toString(0.5, text);
  EXPECT_EQ(Utf8FromString16(text), "B");
  ParamValue v = 0.0;
  EXPECT_TRUE(list.fromString(u"C", v));
  EXPECT_DOUBLE_EQ(v, 1.0);
  EXPECT_FALSE(list.fromString(u"D", v));
  EXPECT_DOUBLE_EQ(list.toPlain(0.4), 1.0);
}

}  // namespace
