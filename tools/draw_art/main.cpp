// draw_art: paints every picture of the fan and writes them as XPM sources,
// with the head's outline mask beside them.
//
//   draw_art <art folder>
//
// The committed XPM files are the pictures; run this only to redraw them,
// then tools/make_outlines to make the outlines that go with them.
#include <cstdio>
#include <string>

#include "canvas.h"
#include "head.h"
#include "icon.h"
#include "remote.h"
#include "stand.h"
#include "tools/outline/banding.h"

using namespace brizel::draw_art;

namespace {

bool Write(const std::string& dir, const std::string& name, const Canvas& c, const Palette& p,
           const std::string& comment) {
  if (WriteXpm(dir + "/" + name + ".xpm", name, c, p, comment)) return true;
  std::fprintf(stderr, "draw_art: cannot write %s/%s.xpm\n", dir.c_str(), name.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_art <art folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;

  // The head: one drawing, four colourings, and its outline mask.
  Canvas sheet(9 * kCell, 3 * kCell, kGround);
  Canvas mask(9 * kCell, 3 * kCell, '-');
  for (int angle = 0; angle < 9; ++angle)
    for (int phase = 0; phase < 3; ++phase) {
      const HeadFrame frame = DrawHeadFrame(angle, phase);
      sheet.Paste(frame.roles, kCell * angle, kCell * phase);
      brizel::outline::Mask m{kCell, kCell, frame.inside};
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
          if (m.At(x, y)) mask.Set(kCell * angle + x, kCell * phase + y, '#');
      std::printf("frame %2d: %3zu rectangles\n", 3 * angle + phase,
                  brizel::outline::Band(m).size());
    }
  const char* const kSchemeNames[4] = {"Basic", "Pink", "Green", "Yellow"};
  for (int s = 0; s < 4; ++s)
    ok &= Write(dir, "head_sheet_" + std::to_string(s), sheet, HeadPalette(s),
                std::string("Head sprite sheet, ") + kSchemeNames[s] +
                    " colours: 9 angles x 3 blade phases.");
  ok &= Write(dir, "head_mask", mask, {{'#', "#FFFFFF"}, {'-', "#000000"}},
              "Outline of each head frame: white inside, black outside.");

  for (int s = 0; s < 4; ++s)
    ok &= Write(dir, "base_" + std::to_string(s), DrawBase(1), BasePalette(s),
                std::string("The stand, ") + kSchemeNames[s] + " colours.");
  ok &= Write(dir, "base_grey", DrawBase(14), GreyBasePalette(), "The stand in plain greys.");

  ok &= Write(dir, "remote", DrawRemote(false), RemotePalette(), "The remote's body.");
  ok &= Write(dir, "remote_pressed", DrawRemote(true), RemotePalette(),
              "The remote's body with its signal arcs.");
  const char* const kButtons[4] = {"button_faster", "button_slower", "button_power",
                                   "button_swing"};
  for (int b = 0; b < 4; ++b)
    ok &= Write(dir, kButtons[b], DrawButton(b), ButtonPalette(), "A remote button.");

  ok &= Write(dir, "icon", DrawIcon(), IconPalette(), "The program icon.");
  ok &= Write(dir, "menu_template", DrawMenuTemplate(), MenuTemplatePalette(),
              "The whole fan: the head window's size template.");
  return ok ? 0 : 1;
}
