// Not built: the include check reads this file and must refuse each of
// these lines (a floor above, a backend's own header, a toolkit header),
// and let the last three through.
#include "ui/forms.h"
#include "backends/qt/qt_platform.h"
#include <QWidget>
#include "app/fan_state.h"
#include "platform/platform.h"
#include <vector>
