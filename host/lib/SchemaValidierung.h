#pragma once
// Schema validation of transfer documents by the stand-in host, as a real host validates before
// it hands a document to a module: Xerces-C with schema validation and full schema checking.
//
// Stand-in choices: the schemas never come from files. Every schema that the root schema
// includes or imports is mapped by its file name (the last step of its schemaLocation) to the
// host's own base schemas (embedded in this library) or else to the caller's lookup (the
// module's schema-resolver service); a name neither knows ends the validation. The document's
// own schemaLocation hints are ignored, DOCTYPE declarations are refused, and no entity is
// resolved outside the resolver.
#include <functional>
#include <optional>
#include <string>

namespace tesk::host {

// Answers the inflated text of a schema by its file name, or nothing when it has none.
using SchemaQuelle = std::function<std::optional<std::string>(const std::string& name)>;

struct SchemaErgebnis {
  bool gueltig = false;
  // Empty when valid; else the parser's message, with line and column of the document where it
  // has them ("3:14: ...").
  std::string meldung;
};

// Validates `dokument` (the bytes of a transfer document) against the schema `wurzelSchema`,
// which `quelle` answers, with its includes and imports. Never throws for bad input; a failure
// of the parser library itself, or a lookup that throws, comes back as a message as well. The XML
// parser library is held started for the call (`XmlBibliothek`; it stays started when the caller
// holds it too).
SchemaErgebnis validiereGegenSchema(const std::string& dokument, const std::string& wurzelSchema,
                                    const SchemaQuelle& quelle);

// The host's own base schemas ("th000011_extern.xsd", "ndh000011.xsd") by file name.
std::optional<std::string> basisSchema(const std::string& name);

}  // namespace tesk::host
