// The module's whole life, over and over, as a host may live it: start the XML parser library,
// load the module, initialise it, create its services, read, process and print transfers, use
// the other services, release everything, unload the module and end the library. Every cycle
// gives what the first gave, the module is really gone after each unload, its unload leaves the
// library to its holder, and the cycles leave nothing behind:
// - in the plain build the resident memory after the last cycle lies less than 1 MiB above
//   what it was after the tenth (the first cycles fill the allocator's caches);
// - under AddressSanitizer that bound is not applied (shadow memory and the quarantine of freed
//   blocks grow with the work done), LeakSanitizer is asked instead: once before the last
//   unload, while the module is mapped (most likely at the address of the copies before it, so
//   that allocations made in earlier copies show their functions), and at exit, after it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xercesc/util/PlatformUtils.hpp>

#include "HostDienste.h"
#include "HostFacilities.h"
#include "PluginHost.h"
#include "common/ModulCheck.h"
#include "common/PluginLauf.h"

#if defined(__SANITIZE_ADDRESS__)
#define TESK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESK_ASAN 1
#endif
#endif
#ifdef TESK_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace tesk::host {
namespace {

namespace iface = vemo::plugin2::iface;

constexpr int kCycles = 200;
constexpr int kSettled = 10;

bool xmlGestartet() { return xercesc::XMLPlatformUtils::fgTransService != nullptr; }

// Resident memory of the process in bytes.
long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

template <class Service>
std::unique_ptr<Service> erzeuge(void* modul, const HostRegistry& registry, int32_t typ) {
  auto fabrik = reinterpret_cast<Service* (*)(iface::IHostContext*)>(registry.fabrik(modul, typ));
  return std::unique_ptr<Service>(fabrik != nullptr ? fabrik(new HostKontext()) : nullptr);
}

// What one cycle gives, as text and PDF bytes.
struct Ertrag {
  std::vector<test_common::PluginLauf> laeufe;
  std::string dienste;
  bool operator==(const Ertrag&) const = default;
};

// One life of the module between its load and its unload.
Ertrag lebe(void* modul, const std::vector<std::string>& transfers) {
  Ertrag ertrag;
  auto initialisiere = reinterpret_cast<iface::InitializeFunc>(::dlsym(modul, "vemo_plugin2_initialize"));
  if (initialisiere == nullptr) return ertrag;
  HostRegistry registry;
  ertrag.dienste = initialisiere(&registry) ? "initialised\n" : "refused\n";
  ertrag.dienste += std::to_string(registry.registrierungen().size()) + " services\n";
  auto daten = erzeuge<iface::IPellorDataProcessingService>(modul, registry, iface::kServiceDataProcessing);
  auto info = erzeuge<iface::IProcessingInfoService>(modul, registry, iface::kServiceProcessingInfo);
  auto schemas = erzeuge<iface::ISchemaResolverService>(modul, registry, iface::kServiceSchemaResolver);
  auto listen = erzeuge<iface::ISelectListService>(modul, registry, iface::kServiceSelectList);
  if (!daten || !info || !schemas || !listen) return ertrag;
  for (const std::string& t : transfers) ertrag.laeufe.push_back(test_common::laufDurchPlugin(*daten, t));
  std::string wert;
  info->get("datenArt", wert);
  ertrag.dienste += "datenArt " + wert + '\n';
  const std::optional<std::string> schema = inflatedSchema(*schemas, "Tesk-2024.xsd");
  ertrag.dienste += std::string("schema ") + (schema && !schema->empty() ? "resolved" : "missing") + '\n';
  std::string liste;
  ertrag.dienste += "select list " + std::to_string(listen->getSelectList("Zeitraum", liste)) + '\n';
  return ertrag;
}

TEST(PluginLifecycle, LoadUseAndUnloadTheModuleAgainAndAgain) {
  const std::string pfad = test_common::kModulPfad;
  if (void* schon = ::dlopen(pfad.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    ::dlclose(schon);
    GTEST_SKIP() << "an earlier test of this process keeps the module loaded";
  }
  resetFacilities();
  pluginLog().setThreshold(5);
  std::vector<std::string> transfers;
  for (const char* name : {"gueltig", "mit-befunden", "abgelehnt", "drei-bloecke"})
    transfers.push_back(
        test_common::dateiText(std::string(TESK_SOURCE_DIR) + "/examples/tesk-2024-transfer-" + name + ".xml"));

  // The test program started the library for its own life; here the host's holders alone keep
  // it, so that every cycle really starts and ends it.
  ASSERT_EQ(XmlBibliothek::anzahl(), 0);
  xercesc::XMLPlatformUtils::Terminate();
  ASSERT_FALSE(xmlGestartet());

  Ertrag erster;
  long nachEingewoehnung = 0;
  for (int zyklus = 1; zyklus <= kCycles; ++zyklus) {
    {
      XmlBibliothek xml;
      void* modul = ::dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
      ASSERT_NE(modul, nullptr) << ::dlerror();
      const Ertrag ertrag = lebe(modul, transfers);
      if (zyklus == 1) {
        erster = ertrag;
        ASSERT_EQ(erster.laeufe.size(), transfers.size()) << erster.dienste;
        EXPECT_EQ(erster.dienste, "initialised\n4 services\ndatenArt Tesk\nschema resolved\nselect list 610001008\n");
      } else {
        ASSERT_TRUE(ertrag == erster) << "cycle " << zyklus << ":\n" << ertrag.dienste;
      }
#ifdef TESK_ASAN
      if (zyklus == kCycles) {
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "cycle " << zyklus;
      }
#endif
      ASSERT_EQ(::dlclose(modul), 0) << ::dlerror();
      ASSERT_EQ(::dlopen(pfad.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "cycle " << zyklus << ": still loaded";
      EXPECT_TRUE(xmlGestartet()) << "the unload ended the library under its holder";
    }
    ASSERT_FALSE(xmlGestartet()) << "cycle " << zyklus;
    if (zyklus == kSettled) nachEingewoehnung = residentBytes();
  }
  const long zuwachs = residentBytes() - nachEingewoehnung;
  std::cout << "resident memory after cycle " << kSettled << ": " << nachEingewoehnung / 1024 << " KiB, after cycle "
            << kCycles << ": " << (nachEingewoehnung + zuwachs) / 1024 << " KiB\n";
#ifndef TESK_ASAN
  EXPECT_LT(zuwachs, 1L << 20);
#endif

  // The runs themselves: every transfer was read and the accepted ones were printed.
  std::size_t pdfs = 0;
  std::string protokolle;
  for (const auto& lauf : erster.laeufe) {
    pdfs += lauf.pdfs.size();
    protokolle += lauf.protokoll;
  }
  EXPECT_GE(pdfs, 4u) << protokolle;
  xercesc::XMLPlatformUtils::Initialize();
  resetFacilities();
}

}  // namespace
}  // namespace tesk::host
