// Compresses one file with zlib and writes a C++ source holding the stream, its compressed size
// and its inflated size, plus a header declaring it. With --text the file is written as it is, a
// constant text (std::string_view) that needs no inflating at run time.
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The bytes as the body of a brace-enclosed initialiser of an array of Byte, twenty to a line.
template <class Byte>
void schreibeBytes(std::ostringstream& cpp, const Byte* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (i % 20 == 0) cpp << "\n ";
    cpp << ' ' << static_cast<int>(data[i]) << ',';
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool alsText = argc == 6 && std::string(argv[1]) == "--text";
  if (argc != 5 && !alsText) {
    std::cerr << "usage: tesk_embedgen [--text] INPUT SYMBOL OUT.cpp OUT.h\n";
    return 2;
  }
  char** args = alsText ? argv + 1 : argv;
  const std::string input = args[1], symbol = args[2], outCpp = args[3], outH = args[4];
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << "tesk_embedgen: cannot read " << input << "\n";
    return 1;
  }
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ostringstream cpp;
  std::ostringstream h;
  cpp << "// Generated from " << input << "; do not edit.\n"
      << "#include \"embedded/" << symbol << ".h\"\n\n";
  h << "// Generated; do not edit.\n#pragma once\n";
  if (alsText) {
    // A terminating zero keeps the array non-empty; the text's length leaves it out.
    cpp << "namespace embedded {\nnamespace {\nconstexpr char bytes[] = {";
    schreibeBytes(cpp, raw.data(), raw.size());
    cpp << " 0};\n}  // namespace\n\n"
        << "const std::string_view " << symbol << "{bytes, sizeof(bytes) - 1};\n}  // namespace embedded\n";
    h << "#include <string_view>\n\n"
      << "namespace embedded {\nextern const std::string_view " << symbol << ";\n}\n";
  } else {
    uLongf bound = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(bound);
    if (compress2(packed.data(), &bound, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
      std::cerr << "tesk_embedgen: compression failed for " << input << "\n";
      return 1;
    }
    packed.resize(bound);
    cpp << "namespace embedded {\nnamespace {\nconst unsigned char bytes[] = {";
    schreibeBytes(cpp, packed.data(), packed.size());
    cpp << "\n};\n}  // namespace\n\n"
        << "const platform::EmbeddedFile " << symbol << "{bytes, sizeof(bytes), " << raw.size()
        << "u};\n}  // namespace embedded\n";
    h << "#include \"platform/EmbeddedFile.h\"\n\n"
      << "namespace embedded {\nextern const platform::EmbeddedFile " << symbol << ";\n}\n";
  }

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
