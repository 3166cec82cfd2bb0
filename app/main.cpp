// Marovant: the game's entry point.
#include <iostream>
#include <string>
#include <vector>

#include "harness/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return mv::game_main(args, std::cout, std::cerr);
}
