// The common edit controller of the plug-ins: parameter registration and
// display texts, state saving and loading, the messages every controller
// understands, the open-editor list and the frame request on the editor timer.
//
// The parameter set's facts reach it through ControllerTraits<Parameters>,
// which the product specialises (titles, units, steps, flags, defaults, value
// texts, state keys and the state migration hook).
#pragma once

#include <picojson.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "halvex/error_sink.h"
#include "halvex/text_conversion.h"
#include "halvex/vst/message_ids.h"
#include "halvex/vst/on_editor_timer.h"
#include "halvex/vst/report_exception.h"
#include "halvex/vst/state_stream.h"
#include "vst3/editorview.h"
#include "vst3/ibstream.h"
#include "vst3/ivstmessage.h"
#include "vst3/ustring.h"
#include "vst3/vsteditcontroller.h"

namespace halvex::vst {

// Specialised per parameter set. Members used here:
//   static constexpr Steinberg::Vst::ParamID kCount;
//   static std::string Title(ParamID), Units(ParamID);
//   static Steinberg::int32 StepCount(ParamID), Flags(ParamID);
//   static float Default(ParamID);
//   static std::string ValueText(ParamID, float value);   // tags below kCount
//   static bool ValueFromText(ParamID, const std::string&, double& normalized);  // its inverse
//   static std::string Key(ParamID);                      // state key
//   static std::string WriterText();                      // the controller's writer text
// The state stream's format and its extra members are shared with the
// processor (state_stream.h): one format for both sides.
template <class Parameters>
struct ControllerTraits;

// Copies a narrow text into a String128 byte by byte, each byte taken as a
// signed char; at most 127 characters, always terminated.
void CopyBytesToString128(const std::string& text, Steinberg::Vst::String128 string);

// printf-style formatting of one number into a 256-byte buffer (cut at 255).
std::string FormatValueText(const char* format, double value);

template <class Controller, class Parameters, class Editor>
class ControllerBase : public Steinberg::Vst::EditController, public IOnEditorTimer {
 public:
  using Traits = ControllerTraits<Parameters>;
  using ParamID = Steinberg::Vst::ParamID;
  using ParamValue = Steinberg::Vst::ParamValue;
  using tresult = Steinberg::tresult;

  ControllerBase() { editors_.reserve(10); }
  ~ControllerBase() override = default;

  // FObject: the class text is "ControllerBase" for every product controller.
  static Steinberg::FClassID getFClassID() { return "ControllerBase"; }
  Steinberg::FClassID isA() const override { return getFClassID(); }
  bool isA(Steinberg::FClassID name) const override { return isTypeOf(name, false); }
  bool isTypeOf(Steinberg::FClassID name, bool ask_base = true) const override {
    if (Steinberg::classIDsEqual(name, getFClassID())) return true;
    return ask_base && EditController::isTypeOf(name, true);
  }

  // The open-editor list (not owning: the host owns each view).
  void editorAttached(Steinberg::Vst::EditorView* view) override {
    try {
      if (auto* editor = dynamic_cast<Editor*>(view)) editors_.push_back(editor);
    } catch (...) {
    }
  }
  void editorRemoved(Steinberg::Vst::EditorView* view) override {
    try {
      if (auto* editor = dynamic_cast<Editor*>(view)) {
        for (auto it = editors_.begin(); it != editors_.end(); ++it) {
          if (*it == editor) {
            editors_.erase(it);
            break;
          }
        }
      }
    } catch (...) {
    }
  }
  // A view destroyed while still listed must never be called again; inside
  // its destructor it can only be recognised by address.
  void editorDestroyed(Steinberg::Vst::EditorView* view) override {
    std::erase_if(editors_, [view](Editor* e) { return static_cast<Steinberg::Vst::EditorView*>(e) == view; });
  }

  const std::vector<Editor*>& openEditors() const { return editors_; }

  // IPluginBase
  tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override {
    try {
      // A refused second initialisation registers nothing and still answers kResultOk.
      if (EditController::initialize(context) != Steinberg::kResultOk) return Steinberg::kResultOk;
      for (ParamID tag = 0; tag < Traits::kCount; ++tag) {
        Steinberg::Vst::String128 units;
        Steinberg::Vst::String128 title;
        Steinberg::Vst::CopyToString16(halvex::Utf8ToWide(Traits::Units(tag)), units, 128);
        Steinberg::Vst::CopyToString16(halvex::Utf8ToWide(Traits::Title(tag)), title, 128);
        parameters.addParameter(title, units, Traits::StepCount(tag), static_cast<double>(Traits::Default(tag)),
                                Traits::Flags(tag), tag, Steinberg::Vst::kRootUnitId);
      }
      return Steinberg::kResultOk;
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  tresult PLUGIN_API terminate() override {
    try {
      editors_.clear();
      return EditController::terminate();
    } catch (...) {
      return Steinberg::kResultFalse;
    }
  }

  // IEditController
  tresult PLUGIN_API getParamStringByValue(ParamID tag, ParamValue value_normalized,
                                           Steinberg::Vst::String128 string) override {
    try {
      if (tag >= Traits::kCount) return EditController::getParamStringByValue(tag, value_normalized, string);
      if (!string) return Steinberg::kResultFalse;
      const std::string text = Traits::ValueText(tag, static_cast<float>(value_normalized));
      CopyBytesToString128(text, string);
      return Steinberg::kResultOk;
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  // The inverse of the value texts (a host's typed-in value); the SDK's own
  // reads any number as the normalised value, unclamped ("75" gave 75.0).
  tresult PLUGIN_API getParamValueByString(ParamID tag, Steinberg::Vst::TChar* string,
                                           ParamValue& value_normalized) override {
    try {
      if (tag >= Traits::kCount) return EditController::getParamValueByString(tag, string, value_normalized);
      if (!string) return Steinberg::kResultFalse;
      return Traits::ValueFromText(tag, Steinberg::Vst::Utf8FromString16(string), value_normalized)
                 ? Steinberg::kResultOk
                 : Steinberg::kResultFalse;
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) override {
    try {
      const tresult result = EditController::setParamNormalized(tag, value);
      // Every open editor is told, whatever the container answered.
      for (std::size_t i = 0; i < editors_.size(); ++i) {
        if (editors_[i]) editors_[i]->setParameter(tag, value);
      }
      return result;
    } catch (...) {
      return Steinberg::kResultFalse;
    }
  }

  // The framework makes no view; the product's controller makes its editor.
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString /*name*/) override { return nullptr; }

  tresult PLUGIN_API getState(Steinberg::IBStream* state) override {
    if (!state) return Steinberg::kResultFalse;
    try {
      picojson::object object;
      for (ParamID tag = 0; tag < Traits::kCount; ++tag) {
        object[Traits::Key(tag)] = picojson::value(asEditController()->getParamNormalized(tag));
      }
      object[StateVersionKey()] = picojson::value(kStateVersion);
      object[StateWriterKey()] = picojson::value(Traits::WriterText());
      return WriteStateText(state, picojson::value(object).serialize());
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override {
    try {
      picojson::object object;
      if (readState(state, object) != Steinberg::kResultOk) return Steinberg::kResultFalse;
      for (ParamID tag = 0; tag < Traits::kCount; ++tag) {
        asEditController()->setParamNormalized(tag, lookUp(object, tag));
      }
      return Steinberg::kResultOk;
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  tresult PLUGIN_API setState(Steinberg::IBStream* state) override {
    try {
      picojson::object loaded;
      if (readState(state, loaded) != Steinberg::kResultOk) return Steinberg::kResultFalse;
      const picojson::object object = MigrateState(loaded);
      for (ParamID tag = 0; tag < Traits::kCount; ++tag) {
        // The key is built before the bracket opens, so a failure leaves none open.
        const ParamValue value = lookUp(object, tag);
        beginEdit(tag);
        asEditController()->setParamNormalized(tag, value);
        performEdit(tag, value);
        endEdit(tag);
      }
      return Steinberg::kResultOk;
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  // IConnectionPoint: what every controller understands ("b0", "b1").
  tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override {
    if (!message) return Steinberg::kInvalidArgument;
    try {
      const Steinberg::FIDString id = message->getMessageID();
      if (Steinberg::Vst::MessageIdIs(id, kLatencyMessageId)) {
        if (componentHandler) componentHandler->restartComponent(Steinberg::Vst::kLatencyChanged);
        return Steinberg::kResultOk;
      }
      if (Steinberg::Vst::MessageIdIs(id, kActiveMessageId)) {
        Steinberg::Vst::IAttributeList* attributes = message->getAttributes();
        Steinberg::int64 active = 0;
        return attributes && attributes->getInt(kActiveAttributeId, active) == Steinberg::kResultOk ? Steinberg::kResultOk
                                                                                       : Steinberg::kResultFalse;
      }
      return Steinberg::Vst::ComponentBase::notify(message);
    } catch (...) {
      return Steinberg::kResultFalse;
    }
  }

  // IOnEditorTimer: asks the processor for the frames it has queued.
  void onEditorTimer() override {
    Steinberg::IPtr<Steinberg::Vst::IMessage> message = Steinberg::owned(allocateMessage());
    if (!message) return;
    message->setMessageID(kFrameRequestMessageId);
    sendMessage(message);
  }

 protected:
  Steinberg::Vst::IEditController* asEditController() { return this; }

 private:
  // The length-prefixed text, read in pieces (a corrupt length costs no
  // memory), parsed to its top-level object.
  static tresult readState(Steinberg::IBStream* state, picojson::object& object) {
    std::string text;
    if (ReadStateText(state, text) != Steinberg::kResultOk) return Steinberg::kResultFalse;
    return ParseStateObject(text, object);
  }

  // The stored number of a tag, or its default when the member is missing or no number.
  static ParamValue lookUp(const picojson::object& object, ParamID tag) {
    const auto it = object.find(Traits::Key(tag));
    if (it != object.end() && it->second.template is<double>()) return it->second.template get<double>();
    return static_cast<double>(Traits::Default(tag));
  }

  std::vector<Editor*> editors_;
};

}  // namespace halvex::vst
