#include "backends/qt/qt_menu.h"

#include <QAction>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <vector>

#include "backends/common/menu_walk.h"
#include "backends/qt/at_scale.h"

namespace brizel::backends::qt {
namespace {

// Items are chosen with the left button only: other buttons over the menu do nothing.
class LeftButtonOnly : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
        t != QEvent::MouseButtonDblClick) {
      return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || mouse->button() == Qt::LeftButton) return false;
    return menu->rect().contains(mouse->position().toPoint());
  }
};

// A device of 96 dots per inch, for fonts measured as at 1x.
const QImage& At96Dpi() {
  static const QImage image = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(3780);  // 96 dots per inch
    i.setDotsPerMeterY(3780);
    return i;
  }();
  return image;
}

// A menu item's size: the style's at 96 dpi, k times over. The style adds
// gaps and lines of fixed pixels to a text's size, which a menu's dots per
// inch would leave at their 1x size.
class ScaledMenuStyle final : public QProxyStyle {
 public:
  explicit ScaledMenuStyle(int scale) : scale_(scale) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item || scale_ == 1) {
      return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }
    const int k = scale_;
    QStyleOptionMenuItem one = *item;
    one.fontMetrics = QFontMetrics(item->font, &At96Dpi());
    one.maxIconWidth = (item->maxIconWidth + k - 1) / k;
    one.reservedShortcutWidth = (item->reservedShortcutWidth + k - 1) / k;
    const QSize one_contents((contents.width() + k - 1) / k, (contents.height() + k - 1) / k);
    return QProxyStyle::sizeFromContents(type, &one, one_contents, widget) * k;
  }

 private:
  int scale_;
};

// A menu at the fan's scale, its items measured by the style above.
class ScaledMenu final : public AtScale<QMenu> {
 public:
  ScaledMenu(int scale, QStyle* style, QWidget* parent = nullptr) : AtScale<QMenu>(scale, parent) {
    setStyle(style);
  }
};

// Builds the Qt menu at the fan's scale: submenus stacked as the walk enters
// them.
class QtMenuBuilder final : public backends::common::MenuBuilder {
 public:
  QtMenuBuilder(QMenu& menu, QObject* filter, int scale, QStyle* style)
      : filter_(filter), scale_(scale), style_(style), open_{&menu} {}
  void Separator() override { open_.back()->addSeparator(); }
  void Item(const platform::MenuNode& item) override {
    QAction* action = open_.back()->addAction(QString::fromStdString(item.caption));
    action->setData(item.id);
    if (item.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
  void BeginSubmenu(const platform::MenuNode& item) override {
    auto* sub = new ScaledMenu(scale_, style_, open_.back());
    sub->setTitle(QString::fromStdString(item.caption));
    open_.back()->addMenu(sub);
    sub->installEventFilter(filter_);
    open_.push_back(sub);
  }
  void EndSubmenu(const platform::MenuNode&) override { open_.pop_back(); }

 private:
  QObject* filter_;
  int scale_;
  QStyle* style_;
  std::vector<QMenu*> open_;
};

}  // namespace

int ShowPopupMenu(const platform::MenuNode& root, QWindow* owner, int scale) {
  if (!backends::common::MenuShowsAnything(root)) return -1;
  LeftButtonOnly filter;
  ScaledMenuStyle style(scale);
  ScaledMenu menu(scale, &style);
  menu.installEventFilter(&filter);
  QtMenuBuilder builder(menu, &filter, scale, &style);
  backends::common::WalkMenu(root, builder);
  menu.winId();  // the menu's own window, made now so that it can name its owner
  if (owner && menu.windowHandle()) menu.windowHandle()->setTransientParent(owner);
  const QPoint cursor = QCursor::pos();
  const QSize size = menu.sizeHint();
  // Right-aligned: the menu's top-right corner at the cursor.
  QAction* chosen = menu.exec(QPoint(cursor.x() - size.width(), cursor.y()));
  if (!chosen || !chosen->data().isValid()) return -1;
  return chosen->data().toInt();
}

}  // namespace brizel::backends::qt
