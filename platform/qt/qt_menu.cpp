#include "platform/qt/qt_menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <vector>

#include "backends/common/menu_walk.h"

namespace brizel::platform::qt {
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

// Builds the Qt menu: submenus stacked as the walk enters them.
class QtMenuBuilder final : public backend::MenuBuilder {
 public:
  QtMenuBuilder(QMenu& menu, QObject* filter) : filter_(filter), open_{&menu} {}
  void Separator() override { open_.back()->addSeparator(); }
  void Item(const MenuNode& item) override {
    QAction* action = open_.back()->addAction(QString::fromStdString(item.caption));
    action->setData(item.id);
    if (item.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
  void BeginSubmenu(const MenuNode& item) override {
    QMenu* sub = open_.back()->addMenu(QString::fromStdString(item.caption));
    sub->installEventFilter(filter_);
    open_.push_back(sub);
  }
  void EndSubmenu(const MenuNode&) override { open_.pop_back(); }

 private:
  QObject* filter_;
  std::vector<QMenu*> open_;
};

}  // namespace

int ShowPopupMenu(const MenuNode& root, QWindow* owner) {
  if (!backend::MenuShowsAnything(root)) return -1;
  LeftButtonOnly filter;
  QMenu menu;
  menu.installEventFilter(&filter);
  QtMenuBuilder builder(menu, &filter);
  backend::WalkMenu(root, builder);
  menu.winId();  // the menu's own window, made now so that it can name its owner
  if (owner && menu.windowHandle()) menu.windowHandle()->setTransientParent(owner);
  const QPoint cursor = QCursor::pos();
  const QSize size = menu.sizeHint();
  // Right-aligned: the menu's top-right corner at the cursor.
  QAction* chosen = menu.exec(QPoint(cursor.x() - size.width(), cursor.y()));
  if (!chosen || !chosen->data().isValid()) return -1;
  return chosen->data().toInt();
}

}  // namespace brizel::platform::qt
