/*
 * Gives declaration blocks named access to their header fields, which are ordinary values of the
 * block. The inherited getters and setters ask the virtual feldKennung() for a field's identifier
 * and pass it to getWert() or addWert(), so the zXML class reaches its own paths by overriding
 * that mapping. Private identification numbers lie in a separate register, outside the block's
 * values.
 */
#include "plugin/JVDErklDaten.h"

#include "plugin/HostAccess.h"

namespace vemo::jvd2 {

namespace {

// Indexed by VorsatzFeld, so the order must follow the enum: StNr is 3 and picks the fourth path.
// A missing entry would compile and leave a null pointer at the end.
const char* const kErklPfade[kVorsatzFelder] = {
    "/Vorsatzdat/Vorsatzdaten/unterfallart", "/Vorsatzdat/Vorsatzdaten/ordNrArt",
    "/Vorsatzdat/Vorsatzdaten/vorgang",      "/Vorsatzdat/Vorsatzdaten/StNr",
    "/Vorsatzdat/Vorsatzdaten/ID",           "/Vorsatzdat/Vorsatzdaten/IDEhefrau",
    "/Vorsatzdat/Vorsatzdaten/Zeitraum",     "/Vorsatzdat/Vorsatzdaten/Erstelldatum",
    "/Vorsatzdat/Vorsatzdaten/Erstellzeit",  "/Vorsatzdat/Vorsatzdaten/AbsName",
    "/Vorsatzdat/Vorsatzdaten/AbsStr",       "/Vorsatzdat/Vorsatzdaten/AbsPlz",
    "/Vorsatzdat/Vorsatzdaten/AbsOrt",
};

const char* const kZErklPfade[kVorsatzFelder] = {
    "/Vorsatz/Unterfallart", "/Vorsatz/OrdNrArt",  "/Vorsatz/Vorgang",      "/Vorsatz/StNr",
    "/Vorsatz/ID",           "/Vorsatz/IDEhefrau", "/Vorsatz/Zeitraum",     "/Vorsatz/Erstelldatum",
    "/Vorsatz/Erstellzeit",  "/Vorsatz/AbsName",   "/Vorsatz/AbsStr",       "/Vorsatz/AbsPlz",
    "/Vorsatz/AbsOrt",
};

std::size_t nummer(VorsatzFeld feld) { return static_cast<std::size_t>(feld); }

}  // namespace

JVDErklDaten::JVDErklDaten() = default;

JVDErklDaten::JVDErklDaten(const JVDErklDaten& other) = default;

// The header fields are values too, so they are not copied here, while the registers are.
JVDErklDaten::JVDErklDaten(const JVDErklDaten& other, OhneWerte)
    : JVDDaten(other, OhneWerte{}),
      weitereTexte_(other.weitereTexte_),
      privateKennnummern_(other.privateKennnummern_),
      zweitesRegister_(other.zweitesRegister_) {}

JVDErklDaten::~JVDErklDaten() = default;

std::string JVDErklDaten::getPfad(const pellorrules_49_0::IIdentifier& id) { return formatPrintKey(id); }

void JVDErklDaten::dump() {
  logLine(2, "JVDErklDaten  Nutzdaten eines Erklaerungssteuerfalls inklusive Vorsatzdaten");
  JVDDaten::dump();
}

std::string JVDErklDaten::getPrivateKennnummer(const pellorrules_49_0::IIdentifier& id) {
  const auto it = privateKennnummern_.find(checkedLookupKey(id));
  return it == privateKennnummern_.end() ? std::string() : it->second;
}

void JVDErklDaten::addPrivateKennnummer(const pellorrules_49_0::IIdentifier& id, const std::string& nummer) {
  // emplace keeps an existing entry, so a second registration throws even when the number is the
  // same.
  if (!privateKennnummern_.emplace(JVDIdentifier(id), nummer).second)
    throw PrivateKennnummerFehler("Unter " + id.getName() + " ist bereits eine private Kennnummer hinterlegt worden");
}

JVDIdentifier JVDErklDaten::feldKennung(VorsatzFeld feld) const { return JVDIdentifier(kErklPfade[nummer(feld)], false); }

JVDZErklDaten::JVDZErklDaten() : ordnungsbegriff_("/Vorsatz/Ordnungsbegriff", false) {
  // Built once here; feldKennung() hands out copies.
  for (std::size_t i = 0; i < kVorsatzFelder; ++i) kennungen_[i] = JVDIdentifier(kZErklPfade[i], false);
}

JVDZErklDaten::~JVDZErklDaten() = default;

std::string JVDZErklDaten::getPfad(const pellorrules_49_0::IIdentifier& id) { return formatDisplayPath(id); }

void JVDZErklDaten::dump() {
  logLine(2, "JVDZErklDaten  Nutzdaten eines zXML-Erklaerungssteuerfalls inklusive Vorsatzdaten");
  // Skips the direct base, whose own title line would otherwise be logged as well.
  JVDDaten::dump();
}

std::string JVDZErklDaten::getStNr() {
  // An empty or lower-case "s" OrdNrArt also leads to the Ordnungsbegriff; setStNr() writes
  // "/Vorsatz/StNr" in either case.
  return getOrdNrArt() == "S" ? lese(VorsatzFeld::StNr) : getWert(ordnungsbegriff_);
}

JVDIdentifier JVDZErklDaten::feldKennung(VorsatzFeld feld) const { return kennungen_[nummer(feld)]; }

}  // namespace vemo::jvd2
