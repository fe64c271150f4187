// The windows that the cases open: the base's size (34 x 47 pixels), with a
// listener that counts its paints.
#pragma once

#include <memory>
#include <vector>

#include "tests/contract/contract.h"

namespace brizel::contract {

struct Painted : platform::WindowListener {
  void Paint() override { ++paints; }
  int paints = 0;
};

inline std::unique_ptr<platform::Window> NewWindow(ContractBackend& b,
                                                   platform::WindowListener& listener,
                                                   float left, float top) {
  platform::WindowSpec spec;
  spec.left = left;
  spec.top = top;
  spec.width = 510;
  spec.height = 705;
  spec.listener = &listener;
  return b.Under().NewWindow(spec);
}

// The pixels of a 34 x 47 window that `rects` cover, row by row.
std::vector<bool> Covered(const std::vector<PixelRect>& rects);

}  // namespace brizel::contract
