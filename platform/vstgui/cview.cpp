#include "vstgui/cview.h"

#include <stdexcept>

#include "vstgui/cframe.h"

namespace VSTGUI {

CView::CView(const CRect& size) : size_(size), mouseable_area_(size) {}

CView::~CView() = default;

void CView::draw(CDrawContext* /*context*/) { setDirty(false); }

void CView::drawRect(CDrawContext* context, const CRect& /*update_rect*/) { draw(context); }

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseCancel() { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
bool CView::onWheel(const CPoint&, const float&, const CButtonState&) { return false; }

void CView::setViewSize(const CRect& rect, bool invalid) {
  if (rect == size_) return;
  if (invalid) this->invalid();
  size_ = rect;
  if (invalid) this->invalid();
}

void CView::setVisible(bool state) {
  if (visible_ == state) return;
  if (visible_) invalid();
  visible_ = state;
  if (visible_) invalid();
}

void CView::invalid() {
  setDirty(true);
  invalidRect(size_);
}

void CView::invalidRect(const CRect& rect) {
  if (parent_ != nullptr && visible_) parent_->invalidRect(rect);
}

CBitmap* CView::getDrawBackground() const {
  if (!mouse_enabled_ && disabled_background_ != nullptr) return disabled_background_;
  return background_;
}

bool CView::attached(CView* parent) {
  if (parent_ != nullptr) return false;
  parent_ = parent;
  return true;
}

bool CView::removed(CView* /*parent*/) {
  if (parent_ == nullptr) return false;
  if (CFrame* frame = getFrame()) frame->onViewRemoved(this);
  parent_ = nullptr;
  return true;
}

CFrame* CView::getFrame() const { return parent_ != nullptr ? parent_->getFrame() : nullptr; }

void CView::setProperty(const std::string& name, const picojson::value& value) {
  if (name != "size") {
    throw std::logic_error("setProperty " + name + " " + value.serialize() + " not found");
  }
  const picojson::array& elements = value.get<picojson::array>();
  const CRect rect(elements.at(0).get<double>(), elements.at(1).get<double>(),
                   elements.at(2).get<double>(), elements.at(3).get<double>());
  if (rect == size_) return;
  invalid();
  setViewSize(rect, true);
}

}  // namespace VSTGUI
