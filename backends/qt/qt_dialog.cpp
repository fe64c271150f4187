#include "backends/qt/qt_dialog.h"

#include "backends/qt/x11_requests.h"

#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "backends/common/dialog_geometry.h"
#include "backends/qt/qt_pictures.h"
#include "backends/qt/x11_server.h"

namespace brizel::backends::qt {
namespace {

// The order of `wanted` decides, not that of the installed families, so lists go from best to
// worst. Empty when none is installed.
QString FirstInstalled(const QStringList& installed, const QStringList& wanted) {
  for (const QString& w : wanted) {
    if (installed.contains(w, Qt::CaseInsensitive)) return w;
  }
  return {};
}
// The looser search, by part of a name: an earlier part wins over a later one, whatever families
// they match.
QString FirstContaining(const QStringList& installed, const QStringList& parts) {
  for (const QString& part : parts) {
    for (const QString& family : installed) {
      if (family.contains(part, Qt::CaseInsensitive)) return family;
    }
  }
  return {};
}

QFont ControlFont(const platform::DialogControl& c, int scale) {
  QFont font = QGuiApplication::font();
  if (!c.font_family.empty()) {
    font.setFamily(StandInFamily(QString::fromStdString(c.font_family), c.japanese_charset));
  }
  // Points at 96 dots per inch, as every other size in Brizel. Without a
  // size, 8 points: the places of a dialog's controls are made for the
  // classic 8-point dialog font, so its texts fit them.
  const double points = c.font_points > 0 ? c.font_points : 8.0;
  font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)) * scale);
  font.setBold(c.bold);
  return font;
}

QRect ToQRect(const backends::common::PixelBox& box) { return QRect(box.left, box.top, box.width, box.height); }

// Dialogs scale as the fan's windows do, logical pixels k physical ones wide.
QRect ControlRect(const platform::DialogSpec& spec, const platform::DialogControl& c, int scale) {
  return ToQRect(backends::common::DialogControlBox(spec, c, scale));
}

void CentreOnScreen(QWidget& widget) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    const backends::common::PixelBox at = backends::common::CentredOn(
        {area.x(), area.y(), area.width(), area.height()}, widget.width(), widget.height());
    widget.move(at.left, at.top);
  }
}

// Puts the dialog back on the screen, at its size, whenever it is minimised.
class StaysUnminimised : public QObject {
 public:
  explicit StaysUnminimised(QWidget& dialog) : dialog_(dialog) { dialog.installEventFilter(this); }
  ~StaysUnminimised() override { dialog_.removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Nor full screen or maximised, where a window manager offers it all the same.
    if (event->type() == QEvent::WindowStateChange &&
        (dialog_.isMinimized() || dialog_.isFullScreen() || dialog_.isMaximized())) {
      QTimer::singleShot(0, &dialog_, [this] { dialog_.showNormal(); });
    }
    return false;
  }

 private:
  QWidget& dialog_;
};

// A dialog that offers closing alone. The motif hints take away what most
// window managers would offer besides moving and closing; openbox lets them
// take away neither minimising nor full screen from a dialog, only from a
// toolbar, so the dialog is a toolbar first (a manager that knows no
// toolbars takes the dialog). Set before the window is mapped, where Qt
// leaves the type alone.
void OfferOnlyClosing(X11Server& x11, xcb_window_t window) {
  x11.AllowOnlyMoveAndClose(window);
  xcb_connection_t* connection = x11.connection();
  const xcb_atom_t types[] = {InternAtom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                              InternAtom(connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                      InternAtom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 2, types);
}

}  // namespace

QString StandInFamily(const QString& family, bool japanese) {
  const QStringList installed = QFontDatabase::families();
  if (installed.contains(family, Qt::CaseInsensitive)) return family;
  const bool mincho = japanese || family.contains(QString::fromUtf8("明朝")) ||
                      family.contains("Mincho", Qt::CaseInsensitive);
  if (mincho) {
    QString f = FirstInstalled(installed, {"Noto Serif CJK JP", "Noto Serif JP", "Source Han Serif JP",
                                           "IPAexMincho", "IPAPMincho", "IPAMincho"});
    // Tried second because a part such as "Serif CJK" also matches the families made for other
    // regions.
    if (f.isEmpty()) f = FirstContaining(installed, {"Serif CJK", "Mincho", QString::fromUtf8("明朝")});
    if (!f.isEmpty()) return f;
  }
  if (family.contains("Times", Qt::CaseInsensitive) || family.contains("Serif", Qt::CaseInsensitive)) {
    QString f = FirstInstalled(installed, {"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif",
                                           "Noto Serif", "FreeSerif"});
    if (f.isEmpty()) f = FirstContaining(installed, {"Serif"});
    if (!f.isEmpty()) return f;
  }
  return family;
}

void ShowDialog(const platform::DialogSpec& spec, X11Server& x11) {
  QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  dialog.setWindowTitle(QString::fromStdString(spec.caption));
  dialog.setWindowIcon(PictureIcon(spec.icon));
  const int k = x11.scale();
  const backends::common::PixelBox client = backends::common::DialogClientBox(spec, k);
  dialog.setFixedSize(client.width, client.height);

  bool first_button = true;
  QPushButton* default_button = nullptr;
  for (const platform::DialogControl& c : spec.controls) {
    switch (c.kind) {
      case platform::DialogControl::Kind::kImage: {
        auto* image = new QLabel(&dialog);
        const QImage picture = PictureImage(c.picture);
        image->setPixmap(QPixmap::fromImage(
            k == 1 ? picture : picture.scaled(picture.size() * k, Qt::IgnoreAspectRatio,
                                              Qt::FastTransformation)));
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setGeometry(ControlRect(spec, c, k));
        break;
      }
      case platform::DialogControl::Kind::kLabel: {
        auto* label = new QLabel(QString::fromStdString(c.text), &dialog);
        label->setFont(ControlFont(c, k));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(ControlRect(spec, c, k));
        break;
      }
      case platform::DialogControl::Kind::kLine: {
        auto* line = new QWidget(&dialog);
        line->setGeometry(ToQRect(backends::common::DialogLineBox(c, client, k)));
        QPalette palette = line->palette();
        const QColor colour = c.system_text_color
                                  ? dialog.palette().color(QPalette::WindowText)
                                  : QColor((c.color >> 16) & 0xff, (c.color >> 8) & 0xff, c.color & 0xff);
        palette.setColor(QPalette::Window, colour);
        line->setPalette(palette);
        line->setAutoFillBackground(true);
        break;
      }
      case platform::DialogControl::Kind::kButton: {
        auto* button = new QPushButton(QString::fromStdString(c.text), &dialog);
        button->setFont(ControlFont(c, k));
        button->setGeometry(ControlRect(spec, c, k));
        if (first_button) QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
        if (c.default_button || (first_button && !default_button)) {
          if (default_button) default_button->setDefault(false);
          default_button = button;
          button->setDefault(true);
        }
        first_button = false;
        break;
      }
    }
  }
  if (default_button) default_button->setFocus();
  CentreOnScreen(dialog);
  const auto xid = static_cast<xcb_window_t>(dialog.winId());
  // Not in the taskbar: the dialog has no owner window to hang from. Above
  // other windows as the fan is, or the fan would cover its middle.
  x11.AddNetWmStateToUnmapped(xid, true, true);
  OfferOnlyClosing(x11, xid);
  // A window manager that minimises it all the same would leave a modal
  // dialog nobody can reach (it has no taskbar button): it comes back at once.
  StaysUnminimised keep_up(dialog);
  dialog.exec();
}

void ShowMessage(const std::string& text, int scale) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Brizel"), QString::fromStdString(text),
                  QMessageBox::Ok);
  // Above other windows as the fan is, or the fan could cover it.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Its text and button k times their size at 96 dpi, as the dialogs' are.
  QFont font = box.font();
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
  font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)) * scale);
  box.setFont(font);
  // And the room around and between them.
  if (QLayout* layout = box.layout()) {
    layout->setContentsMargins(layout->contentsMargins() * scale);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      grid->setHorizontalSpacing(grid->horizontalSpacing() * scale);
      grid->setVerticalSpacing(grid->verticalSpacing() * scale);
    }
  }
  box.exec();
}

}  // namespace brizel::backends::qt
