// "tesk schema NAME" and "tesk schema --list": the module's schemas through its schema-resolver
// service.
#include <ostream>

#include "Befehle.h"
#include "TeskPlugin.h"

namespace tesk::cli {

namespace {

namespace iface = vemo::plugin2::iface;

// The schemas of the declaration, by the names its root schema includes them.
const char* const kSchemas[] = {"Tesk-2024-Nutzdaten.xsd", "Tesk-2024.xsd", "pellor11_Tesk_2024_extern.xsd"};

int liefere(const host::PluginModul& modul, const Aufruf& aufruf, Umgebung& umgebung) {
  const std::unique_ptr<iface::ISchemaResolverService> resolver = modul.schemaResolver();
  if (!resolver) throw host::ModulFehler("the module gave no schema-resolver service");
  if (aufruf.hat("--list")) {
    std::string wurzel;
    if (resolver->getRootSchemaName(wurzel)) umgebung.aus << "root: " << wurzel << '\n';
    for (const char* name : kSchemas) {
      const unsigned char* data = nullptr;
      uint32_t inflated = 0, compressed = 0;
      // Lists just those names the module resolves, with the unpacked size before the packed one.
      // The data pointer is needed for the call but not used.
      if (resolver->resolve(name, data, inflated, compressed))
        umgebung.aus << name << '\t' << inflated << '\t' << compressed << '\n';
    }
    return kOhneFehler;
  }
  const std::string& name = aufruf.operanden.front();
  const std::optional<std::string> text = host::inflatedSchema(*resolver, name);
  // An unknown name gives kMitFehlern; an exception from the module or from unpacking goes to
  // mitPlugin and gives kAbbruch.
  if (!text) {
    umgebung.err << "tesk: " << name << ": no such schema\n";
    return kMitFehlern;
  }
  umgebung.aus << *text;
  return kOhneFehler;
}

}  // namespace

int schema(const Aufruf& aufruf, Umgebung& umgebung) {
  // Equality catches both bad cases: --list together with a name (true == true) and neither of
  // them (false == false). It runs before the module is loaded, and liefere relies on it when it
  // takes the first operand without checking.
  if (aufruf.hat("--list") == !aufruf.operanden.empty())
    throw Nutzungsfehler("schema wants either a schema name or --list");
  return mitPlugin(aufruf, umgebung, liefere);
}

}  // namespace tesk::cli
