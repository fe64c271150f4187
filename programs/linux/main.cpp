// The brizel program on Linux/X11.
#include <string>
#include <vector>

#include "backends/qt/qt_opening.h"
#include "startup/run.h"

// Hands a Qt opening and the arguments after argv[0] to RunBrizel, whose result becomes the exit
// code.
int main(int argc, char** argv) {
  brizel::backends::qt::QtOpening opening(argc, argv);
  return brizel::startup::RunBrizel(
      opening, brizel::startup::Of_Arguments(std::vector<std::string>(argv + 1, argv + argc)));
}
