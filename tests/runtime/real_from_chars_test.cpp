// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a real from text where the standard library has no floating-point from_chars
// (the browser's): the same value, the same end and the same error as std::from_chars,
// so that settings files and input scripts read the same in the page as on the desktop.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

#include "runtime/ini.h"

namespace mv {
namespace {

TEST(RealFromChars, ReadsAsTheStandardLibraryDoes) {
  const char* cases[] = {"0.5",
                         "3",
                         "-2.25",
                         "1e3",
                         "1E-3",
                         "2.5e+2",
                         ".5",
                         "5.",
                         "-.5",
                         "007",
                         "1e",
                         "1e+",
                         "2ex",
                         "3.0px",
                         "inf",
                         "-INF",
                         "infinity",
                         "Infinityx",
                         "nan",
                         "nan(123)",
                         "nan(",
                         "NaN(abc_1)",
                         "",
                         "-",
                         ".",
                         "+1",
                         " 1",
                         "e5",
                         "0x10",
                         "1,5",
                         "1e999",
                         "-1e999",
                         "4.9e-324",
                         "123456789012345678901234567890",
                         "0.1000000000000000055511151231257827",
                         "guialpha"};
  for (const char* text : cases) {
    const char* end = text + std::strlen(text);
    double want = -7, got = -7;
    const auto w = std::from_chars(text, end, want);
    const auto g = strtod_from_chars(text, end, got);
    EXPECT_EQ(g.ptr - text, w.ptr - text) << '"' << text << '"';
    EXPECT_EQ(g.ec, w.ec) << '"' << text << '"';
    if (w.ec == std::errc()) {
      if (want != want) {
        EXPECT_NE(got, got) << '"' << text << '"';
      } else {
        EXPECT_EQ(got, want) << '"' << text << '"';
      }
    }
  }
}

}  // namespace
}  // namespace mv
