// Property checks inside fuzz targets: a failed one is a finding, reported
// with its reason and ended by abort() so that libFuzzer keeps the input.
#ifndef FUZZ_TARGETS_FUZZ_CHECK_H
#define FUZZ_TARGETS_FUZZ_CHECK_H

#include <stdio.h>
#include <stdlib.h>

#define FUZZ_CHECK(condition, ...)                                        \
  do {                                                                    \
    if (!(condition)) {                                                   \
      fprintf(stderr, "property failed at %s:%d: %s\n  ", __FILE__,       \
              __LINE__, #condition);                                      \
      fprintf(stderr, __VA_ARGS__);                                       \
      fprintf(stderr, "\n");                                              \
      abort();                                                            \
    }                                                                     \
  } while (0)

#endif
