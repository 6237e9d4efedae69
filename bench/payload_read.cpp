// The zXML payload read next to its floor, in one program:
//   - ZXMLRead: the payload reader, warm (one reader reads the payload again and again), into a
//     data target that only counts the values, so that what is measured is the reader;
//   - BareSax2: the parser library's SAX2 reader over the same text, one parser reused, with a
//     handler that does nothing: what any SAX2 read of the payload costs at least.
// Each on the valid sample payload ("gueltig") and on the payload with many findings.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "bench_support.h"

namespace {

using namespace tesk_bench;

// Counts the values and keeps nothing.
class ZaehlDaten : public IDaten {
 public:
  std::size_t werte = 0;
  std::string getWert(const IIdentifier&) override { return std::string(); }
  std::string getPfad(const IIdentifier& id) override { return id.getName(); }
  IDatenIterator* iterator() override { return nullptr; }
  void addWert(const IIdentifier&, std::string) override { ++werte; }
};

void BM_ZXMLRead(benchmark::State& state, Nutzlast name) {
  const std::string xml = readFile(nutzlastPfad(name));
  const ZXMLReader reader(true);
  std::size_t werte = 0;
  for (auto _ : state) {
    Steuerung steuerung;
    ZaehlDaten daten;
    ZXMLReadTargets targets;
    targets.steuerungsInformation = &steuerung;
    targets.daten = &daten;
    ZXMLErrorList fehler;
    reader.read(xml, targets, nullptr, fehler);
    werte = daten.werte;
    benchmark::DoNotOptimize(werte);
  }
  state.counters["werte"] = static_cast<double>(werte);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

void BM_BareSax2(benchmark::State& state, Nutzlast name) {
  namespace xc = XERCES_CPP_NAMESPACE;
  const std::string xml = readFile(nutzlastPfad(name));
  std::unique_ptr<xc::SAX2XMLReader> parser(xc::XMLReaderFactory::createXMLReader());
  parser->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
  parser->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, true);
  parser->setFeature(xc::XMLUni::fgXercesSchema, false);
  parser->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
  xc::DefaultHandler handler;
  parser->setContentHandler(&handler);
  parser->setErrorHandler(&handler);
  for (auto _ : state) {
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "", false);
    parser->parse(source);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

#define TESK_READ_BENCH(fn)                                    \
  BENCHMARK_CAPTURE(fn, gueltig, Nutzlast::Gueltig)            \
      ->Unit(benchmark::kMicrosecond)                          \
      ->Repetitions(9)                                         \
      ->ReportAggregatesOnly(true);                            \
  BENCHMARK_CAPTURE(fn, viele_befunde, Nutzlast::VieleBefunde) \
      ->Unit(benchmark::kMicrosecond)                          \
      ->Repetitions(9)                                         \
      ->ReportAggregatesOnly(true)

TESK_READ_BENCH(BM_ZXMLRead);
TESK_READ_BENCH(BM_BareSax2);

}  // namespace
