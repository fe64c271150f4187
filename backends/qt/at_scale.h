// A Qt widget at the fan's scale k, whatever the screen's own dots per inch:
// Qt takes a widget's fonts (given in points) and its style's margins, marks
// and arrows from the widget's dots per inch, and here those are 96 x k, so
// every part of it is k times its size at 96 dpi.
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <utility>

namespace brizel::backends::qt {

template <class Widget>
class AtScale : public Widget {
 public:
  template <class... Args>
  explicit AtScale(int scale, Args&&... args) : Widget(std::forward<Args>(args)...), scale_(scale) {
    // The font resolved again, now at these dots per inch (a font equal to
    // the one it has would change nothing).
    QFont own = this->font();
    own.setPointSizeF(own.pointSizeF());
    this->setFont(own);
  }

 protected:
  int metric(QPaintDevice::PaintDeviceMetric metric) const override {
    switch (metric) {
      case QPaintDevice::PdmDpiX:
      case QPaintDevice::PdmDpiY:
      case QPaintDevice::PdmPhysicalDpiX:
      case QPaintDevice::PdmPhysicalDpiY:
        return 96 * scale_;
      default:
        return Widget::metric(metric);
    }
  }

 private:
  int scale_;
};

}  // namespace brizel::backends::qt
