// The services as the module builds them: ownership of the host context, the data-processing
// service's slots and property view, the resolver's lookup and the processing information.
#include <memory>

#include "PluginTestSupport.h"
#include "plugin/DataProcessingService.h"
#include "plugin/PluginEntry.h"
#include "plugin/ProcessingInfoService.h"
#include "plugin/SchemaResolverService.h"

namespace {

using namespace vemo::jvd2;
using plugin_test::HostFixture;
using tesk::host::HostKontext;
namespace iface = vemo::plugin2::iface;

std::unique_ptr<iface::IHostContext> context() { return std::make_unique<HostKontext>(); }

// A request that holds nothing.
class EmptyRequest final : public iface::IProcessingRequest {
 public:
  std::string_view getXml() const override { return std::string_view(); }
  iface::IControlData* getControlData() override { return nullptr; }
  iface::INutzdaten* getNutzdaten() override { return nullptr; }
  // The caller gives up ownership with this call. As nothing is stored, the object is deleted at
  // once; a null pointer is harmless here.
  void setNutzdaten(iface::INutzdaten* nutzdaten) override { delete nutzdaten; }
  void setDatenTeilPosition(const char*, uint32_t) override {}
};

TEST(DataProcessingInfo, MaxNumDataAndValidReceiver) {
  EXPECT_EQ(DataProcessingInfo(iface::PropertyList{}).getMaxNumData(), 1u);
  // 4294967295 is the largest value of 32 bits and must come through unchanged. A missing property
  // means 1, and of two entries with one name the first counts, so 3 and not 7.
  EXPECT_EQ(DataProcessingInfo(iface::PropertyList{{"allowMultipleData", "4294967295"}}).getMaxNumData(), 4294967295u);
  EXPECT_EQ(DataProcessingInfo(iface::PropertyList{{"allowMultipleData", "3"}, {"allowMultipleData", "7"}}).getMaxNumData(), 3u);
  // A negative number must throw; wrapped to 32 bits, -1 would turn into 4294967295 and lift the
  // limit.
  EXPECT_ANY_THROW(DataProcessingInfo(iface::PropertyList{{"allowMultipleData", "-1"}}).getMaxNumData());
  EXPECT_EQ(DataProcessingInfo(iface::PropertyList{}).getValidReceiver(), 'F');
  // An empty text is treated like a missing property and gives the default F.
  EXPECT_EQ(DataProcessingInfo(iface::PropertyList{{"validReceiver", ""}}).getValidReceiver(), 'F');
  EXPECT_EQ(DataProcessingInfo(iface::PropertyList{{"validReceiver", "L"}}).getValidReceiver(), 'L');
  EXPECT_EQ(DataProcessingInfo(servicePropertyList()).getValidReceiver(), 'F');
}

class DataProcessing : public HostFixture {};

TEST_F(DataProcessing, SlotsAnswerTheirCodesAndTheServiceDeletesItsContext) {
  plugin_test::TableValidator validator;
  EmptyRequest request;
  // The counter of deleted contexts is shared by all HostKontext objects, so the test compares
  // with the value before instead of with 0.
  const int before = HostKontext::loeschungen();
  {
    auto owned = context();
    // The plain pointer is taken before the move, because owned is null afterwards; it serves to
    // show that the service hands back the same object.
    iface::IHostContext* host = owned.get();
    vemo::tesk::TeskDataProcessingService service(validator, {}, servicePropertyList(), std::move(owned));
    iface::IPellorDataProcessingService& slots = service;
    EXPECT_EQ(slots.getHost(), host);
    EXPECT_EQ(slots.getDataProcessingInfo().getProperties(), servicePropertyList());
    // Both getters must return the same list object, not two equal copies, hence the comparison of
    // addresses.
    EXPECT_EQ(&slots.getDataProcessingInfo().getPropertyList(), &slots.getDataProcessingInfo().getProperties());
    EXPECT_EQ(service.getDataProcessingInfo().getMaxNumData(), 4294967295u);
    EXPECT_EQ(slots.readAnhaenge(request, 5), 610001018);
    EXPECT_EQ(slots.processAnhaenge(request, nullptr, nullptr), 610001018);
    // The two attachment slots refuse without logging, so the single line counted after process
    // comes from process alone.
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(slots.process(request, nullptr, nullptr), 610001032);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(slots.print(request, nullptr, nullptr), 610001001);  // no engine
    EXPECT_EQ(slots.read(request, 0), 610301006);  // an empty document
    // Calls on the slots must not release the context; it goes when the block ends and the service
    // is destroyed.
    EXPECT_EQ(HostKontext::loeschungen(), before);
  }
  EXPECT_EQ(HostKontext::loeschungen(), before + 1);
}

// Two schemas of made-up content and a provider that supplies a third.
const unsigned char kA[] = {1, 2, 3};
const unsigned char kB[] = {4, 5};
const unsigned char kProvided[] = {9};
// The sizes have nothing to do with the one-byte array. They are distinct numbers so that the test
// can see that the provider's own values reach the caller.
const unsigned char* provide(uint32_t& inflated, uint32_t& compressed) {
  inflated = 77;
  compressed = 1;
  return kProvided;
}

TEST(BaseResolverService, ProvidersFirstThenTheMapByExactName) {
  const SchemaProvider providers[] = {{"p.xsd", &provide}};
  BaseResolverService resolver(context(), providers, 1);
  // The four arrays are read in parallel by index, with a null entry marking the end. The name
  // a.xsd occurs twice with other sizes, 990 and 99, to show which record is kept.
  const unsigned char* data[] = {kA, kB, kA, nullptr};
  const char* names[] = {"a.xsd", "b.xsd", "a.xsd", nullptr};
  const uint32_t compressed[] = {3, 2, 99, 0};
  const uint32_t inflated[] = {30, 20, 990, 0};
  resolver.registerEmbeddedSchemas(data, names, compressed, inflated);

  const unsigned char* out = nullptr;
  uint32_t inflatedSize = 5, compressedSize = 5;
  ASSERT_TRUE(resolver.resolve("a.xsd", out, inflatedSize, compressedSize));
  EXPECT_EQ(out, kA);
  EXPECT_EQ(inflatedSize, 30u);  // the first record of a name stays
  EXPECT_EQ(compressedSize, 3u);
  ASSERT_TRUE(resolver.resolve("p.xsd", out, inflatedSize, compressedSize));
  EXPECT_EQ(out, kProvided);
  EXPECT_EQ(inflatedSize, 77u);

  // Names are compared exactly, including case. The output variables get marked values before the
  // call so that a write to them would show.
  for (const char* missing : {"A.xsd", "a.XSD", "c.xsd", ""}) {
    out = kB;
    compressedSize = 42;
    EXPECT_FALSE(resolver.resolve(missing, out, inflatedSize, compressedSize)) << missing;
    // A failed lookup sets the inflated size to 0 and leaves the data pointer and the compressed
    // size alone, so a caller must not use those two after false.
    EXPECT_EQ(inflatedSize, 0u);
    EXPECT_EQ(out, kB);
    EXPECT_EQ(compressedSize, 42u);
  }
  std::string name = "unchanged";
  // A resolver without schema names of its own answers false and does not touch the text passed
  // in.
  EXPECT_FALSE(resolver.getRootSchemaName(name));
  EXPECT_FALSE(resolver.getSecondSchemaName(name));
  EXPECT_EQ(name, "unchanged");
  EXPECT_EQ(resolver.getLabel(), "NN");
  EXPECT_EQ(resolver.getBeschreibung(), "");
}

TEST(BaseResolverService, TheModulesResolverServesTheBuiltInSchemas) {
  auto resolver = createTeskResolverService(context());
  std::string name;
  ASSERT_TRUE(resolver->getRootSchemaName(name));
  EXPECT_EQ(name, "pellor11_Tesk_2024_extern.xsd");
  name = "unchanged";
  EXPECT_FALSE(resolver->getSecondSchemaName(name));
  EXPECT_EQ(name, "unchanged");
  EXPECT_EQ(resolver->getLabel(), "Tesk (4.0-40.1-0)");
  const unsigned char* data = nullptr;
  uint32_t inflated = 0, compressed = 0;
  // Every name the module lists must be found and have sizes above 0, so a name added without its
  // data fails here.
  for (std::size_t i = 0; i < kSchemaCount; ++i) {
    EXPECT_TRUE(resolver->resolve(schemaNames()[i], data, inflated, compressed)) << schemaNames()[i];
    EXPECT_GT(inflated, 0u);
    EXPECT_GT(compressed, 0u);
  }
  EXPECT_FALSE(resolver->resolve("tesk-2024.xsd", data, inflated, compressed));
  // The size was above 0 after the last pass of the loop, so the 0 can only come from the failed
  // lookup.
  EXPECT_EQ(inflated, 0u);
}

TEST(ProcessingInfoService, GetCopiesAndSetNeverOverwrites) {
  ProcessingInfoService info(context());
  info.set("datenArt", "Tesk");
  // The second set for a key already present is dropped silently; the value read below is still
  // Tesk.
  info.set("datenArt", "Anders");
  std::string value = "unchanged";
  // Keys are case-sensitive, and a miss leaves the caller's text as it was.
  EXPECT_FALSE(info.get("DatenArt", value));
  EXPECT_EQ(value, "unchanged");
  ASSERT_TRUE(info.get("datenArt", value));
  EXPECT_EQ(value, "Tesk");
}

}  // namespace
