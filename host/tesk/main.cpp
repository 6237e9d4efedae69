// tesk: the command-line program of the stand-in host.
#include <exception>
#include <iostream>

#include "TeskValidate.h"

int main(int argc, char** argv) {
  try {
    return tesk::cli::hauptprogramm(argc, argv, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "tesk: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "tesk: unknown failure\n";
  }
  return tesk::cli::kAbbruch;
}
