/*
 * Turns a speed, 0 the strongest, into the milliseconds between spin steps.
 */
#include "anim/power.h"

namespace brizel::anim {

int Spin_Interval(int speed) {
  switch (speed) {
    case 0: return 1;
    case 1: return 20;
    case 2: return 40;
    case 3: return 80;
    default: return 0;
  }
}

}  // namespace brizel::anim
