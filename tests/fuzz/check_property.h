// A property of a fuzz target: when it does not hold, the run ends with its
// line, and libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

#define Check(ok)                                                                \
  do {                                                                           \
    if (!(ok)) {                                                                 \
      std::fprintf(stderr, "property broken: line %d: %s\n", __LINE__, #ok);     \
      std::abort();                                                              \
    }                                                                            \
  } while (false)
