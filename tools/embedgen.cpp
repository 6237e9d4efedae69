// Compresses one file with zlib and writes a C++ source holding the stream, its compressed size
// and its inflated size, plus a header declaring it.
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: tesk_embedgen INPUT SYMBOL OUT.cpp OUT.h\n";
    return 2;
  }
  const std::string input = argv[1], symbol = argv[2], outCpp = argv[3], outH = argv[4];
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << "tesk_embedgen: cannot read " << input << "\n";
    return 1;
  }
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uLongf bound = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(bound);
  if (compress2(packed.data(), &bound, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    std::cerr << "tesk_embedgen: compression failed for " << input << "\n";
    return 1;
  }
  packed.resize(bound);

  std::ostringstream cpp;
  cpp << "// Generated from " << input << "; do not edit.\n"
      << "#include \"embedded/" << symbol << ".h\"\n\n"
      << "namespace embedded {\nnamespace {\nconst unsigned char bytes[] = {";
  for (std::size_t i = 0; i < packed.size(); ++i) {
    if (i % 20 == 0) cpp << "\n ";
    cpp << ' ' << static_cast<unsigned>(packed[i]) << ',';
  }
  cpp << "\n};\n}  // namespace\n\n"
      << "const platform::EmbeddedFile " << symbol << "{bytes, sizeof(bytes), " << raw.size()
      << "u};\n}  // namespace embedded\n";

  std::ostringstream h;
  h << "// Generated; do not edit.\n#pragma once\n#include \"platform/EmbeddedFile.h\"\n\n"
    << "namespace embedded {\nextern const platform::EmbeddedFile " << symbol << ";\n}\n";

  for (const auto& [path, text] : {std::pair{outCpp, cpp.str()}, std::pair{outH, h.str()}}) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::cerr << "tesk_embedgen: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
