#include "platform/qt/qt_menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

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

void AddItems(QMenu& menu, const MenuNode& node, QObject* filter) {
  for (const MenuNode& item : node.children) {
    if (!item.visible) continue;
    if (item.caption == "-") {
      menu.addSeparator();
      continue;
    }
    const QString caption = QString::fromStdString(item.caption);
    if (!item.children.empty()) {
      QMenu* sub = menu.addMenu(caption);
      sub->installEventFilter(filter);
      AddItems(*sub, item, filter);
      continue;
    }
    QAction* action = menu.addAction(caption);
    action->setData(item.id);
    if (item.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
}

}  // namespace

int ShowPopupMenu(const MenuNode& root, QWindow* owner) {
  LeftButtonOnly filter;
  QMenu menu;
  menu.installEventFilter(&filter);
  AddItems(menu, root, &filter);
  if (menu.isEmpty()) return -1;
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
