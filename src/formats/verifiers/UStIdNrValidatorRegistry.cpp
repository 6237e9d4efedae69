/*
 * Builds the table from country prefix to validator once and then only reads it. The constructor
 * fills the map and the separate German validator; getValidator hands out pointers that the
 * registry keeps owning, so callers must not delete them.
 */
#include "formats/verifiers/UStIdNrValidatorRegistry.h"

namespace pellorrules_49_0 {

VatIdValidatorRegistry::VatIdValidatorRegistry() {
  // The map entry takes ownership of the new object. Adding a prefix a second time would destroy
  // the earlier validator and replace it.
  auto add = [this](const char* prefix, IUstIdNrValidator* v) { validatoren_[prefix].reset(v); };
  add("AT", new AustriaValidator);
  add("BE", new BelgienValidator);
  add("GB", new BritannienValidator("GB"));
  add("BG", new BulgarienValidator);
  add("DK", new DaenemarkValidator);
  add("DE", new DeutschlandValidator(false));
  add("EE", new EstlandValidator);
  add("FI", new FinnlandValidator);
  add("FR", new FrankreichValidator);
  add("EL", new GriechenlandValidator);
  add("IE", new IrlandValidator);
  add("IT", new ItalienValidator);
  add("HR", new KroatienValidator);
  add("LV", new LettlandValidator);
  add("LT", new LitauenValidator);
  add("LU", new LuxemburgValidator);
  add("MT", new MaltaValidator);
  add("NL", new NiederlandeValidator);
  add("XI", new BritannienValidator("XI"));
  add("PL", new PolenValidator);
  add("PT", new PortugalValidator);
  add("RO", new RumaenienValidator);
  add("SE", new SchwedenValidator);
  add("SK", new SlowakeiValidator);
  add("SI", new SlowenienValidator);
  add("ES", new SpanienValidator);
  add("CZ", new TschechienValidator);
  add("HU", new UngarnValidator);
  add("CY", new ZypernValidator);
  // Kept outside the map, so a lookup of DE yields the strict validator and the lenient one has to
  // be requested explicitly.
  deutschlandMitNull_ = std::make_unique<DeutschlandValidator>(true);
}

const VatIdValidatorRegistry& VatIdValidatorRegistry::instance() {
  // Built on the first call; the language guarantees a single initialisation even with concurrent
  // callers.
  static const VatIdValidatorRegistry registry;
  return registry;
}

const IUstIdNrValidator* VatIdValidatorRegistry::getValidator(const std::string& prefix) const {
  const auto it = validatoren_.find(prefix);
  return it == validatoren_.end() ? nullptr : it->second.get();
}

}  // namespace pellorrules_49_0
