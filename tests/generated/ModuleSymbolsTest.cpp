// The module's dynamic symbol table: exactly the two validator exports, the six plug-in exports
// (C linkage) plus the type information of the types that cross the boundary (classes marked
// TESK_IFACE, enums held in metadata values).

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs nm on the built shared library and sorts each symbol it lists into one of three outcomes: a
// known export, type information of an allowed type, or a test failure. The allowed type names are
// read from the headers under src on each run, so a newly marked type is accepted without a change
// here. Exports are matched by mangled name, type information by demangled text.
const char* const kErzeuge = "_ZN14vemo_tesk_202433ErzeugeKqValidator_vemo_tesk_2024Ev";
const char* const kRelease = "_ZN14vemo_tesk_202433ReleaseKqValidator_vemo_tesk_2024EPKNS_26KqValidator_vemo_tesk_2024E";
const std::set<std::string> kPluginExports = {
    "vemo_plugin2_initialize",
    "vemo_plugin_get_dataprocessing_service_tesk",
    "vemo_plugin_get_processinginformation_service_tesk",
    "vemo_plugin_get_schema_resolver_service_tesk",
    "vemo_plugin_get_selectlistservice_tesk",
    "vemo_plugin_get_types",
};

// Gives an empty list when the pipe cannot be opened or nm prints nothing; stderr is discarded, so
// the caller has to check for emptiness.
std::vector<std::string> definedDynamicSymbols(const std::string& module) {
  const std::string command = "nm -D --defined-only '" + module + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> symbols;
  if (!pipe) return symbols;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::istringstream in(line);
    std::string address, type, name;
    // A line with fewer than three fields is skipped.
    if (in >> address >> type >> name) symbols.push_back(name);
  }
  return symbols;
}

std::string demangle(const std::string& symbol) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
  // A name that does not demangle, such as a plug-in export with C linkage, comes back unchanged.
  return status == 0 && text ? std::string(text.get()) : symbol;
}

// Names of the types declared "class TESK_IFACE Name", "struct TESK_IFACE Name" or "enum Name"
// in the sources.
std::set<std::string> boundaryTypes() {
  std::set<std::string> names;
  // Group 1 holds a marked class or struct, group 2 an enum, which needs no marker. Names are kept
  // without their namespace.
  const std::regex declaration(R"((?:class|struct)\s+TESK_IFACE\s+(\w+)|enum\s+(?:class\s+)?(\w+))");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TESK_SOURCE_DIR) + "/src")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // The regex iterators point into this string, so it must be a named object that outlives the
    // loop.
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), declaration), end; it != end; ++it)
      names.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  }
  return names;
}

}  // namespace

TEST(ModuleSymbols, OnlyTheExportsAndBoundaryTypeInformationAreDynamic) {
  const std::string module = std::string(TESK_BINARY_DIR) + "/src/libvemo_tesk_2024.so";
  ASSERT_TRUE(std::filesystem::exists(module)) << module;
  const std::vector<std::string> symbols = definedDynamicSymbols(module);
  ASSERT_FALSE(symbols.empty()) << "nm gave no symbols for " << module;

  const std::set<std::string> types = boundaryTypes();
  // Must match the whole demangled text: _ZTIN16pellorrules_49_06IDatenE reads "typeinfo for
  // pellorrules_49_0::IDaten" and yields IDaten, while a vtable or a nested type does not match.
  const std::regex typeInformation(
      R"(typeinfo (?:name )?for (?:pellorrules_49_0|vemo_tesk_2024|vemo::plugin2::iface|vemo::print2::iface)::(\w+))");
  std::set<std::string> exports;
  for (const std::string& symbol : symbols) {
    if (symbol == kErzeuge || symbol == kRelease || kPluginExports.count(symbol) != 0) {
      exports.insert(symbol);
      continue;
    }
    const std::string readable = demangle(symbol);
    std::smatch m;
    if (std::regex_match(readable, m, typeInformation)) {
      EXPECT_EQ(types.count(m[1].str()), 1u) << readable << " is not a boundary type";
      continue;
    }
    ADD_FAILURE() << "unexpected dynamic symbol " << symbol << " (" << readable << ")";
  }
  std::set<std::string> expected = kPluginExports;
  expected.insert({kErzeuge, kRelease});
  // The loop inserts known names only, so a difference here means a missing export; surplus
  // symbols have already failed above.
  EXPECT_EQ(exports, expected);
  EXPECT_EQ(demangle(kErzeuge), "vemo_tesk_2024::ErzeugeKqValidator_vemo_tesk_2024()");
  EXPECT_EQ(demangle(kRelease),
            "vemo_tesk_2024::ReleaseKqValidator_vemo_tesk_2024(vemo_tesk_2024::KqValidator_vemo_tesk_2024 const*)");
  // The interfaces a caller of the validator needs are among them.
  for (const char* needed : {"_ZTIN16pellorrules_49_012IKqValidatorE", "_ZTIN16pellorrules_49_06IDatenE",
                             "_ZTIN16pellorrules_49_09IErgebnisE", "_ZTIN16pellorrules_49_07ILoggerE",
                             "_ZTIN4vemo7plugin25iface28IPellorDataProcessingServiceE",
                             "_ZTIN4vemo7plugin25iface22ISchemaResolverServiceE",
                             "_ZTIN4vemo7plugin25iface18ISelectListServiceE"}) {
    // The loop accepts type information but does not require it, so these are looked up one by
    // one.
    EXPECT_NE(std::find(symbols.begin(), symbols.end(), needed), symbols.end()) << demangle(needed);
  }
}
