/*
 * Passes whenever runtime/world.h compiles here and the test program runs.
 */
#include <gtest/gtest.h>
#include "runtime/world.h"
TEST(Smoke, Builds) { SUCCEED(); }
