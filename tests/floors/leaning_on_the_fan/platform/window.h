// An interface that leans on the floors above it: the check must refuse
// the picture names from the fan's art and the toolkit, and let the rest be.
#pragma once

#include <QWidget>
#include <string>

#include "art/picture_id.h"
#include "platform/environment.h"
