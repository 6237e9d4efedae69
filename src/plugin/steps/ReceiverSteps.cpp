/*
 * Checks the receiver, tax number and vendor number of payload blocks, and completes data derived
 * from them. Three of the steps work on a single block: two only read it, while the Kz 09 step may
 * also add adviser and client fields to it. The last step works on the whole transfer and writes
 * the receiver of the first block into the transfer header. Surrounding whitespace is removed from
 * receiver values before they are compared or passed on.
 */
#include "plugin/steps/ReceiverSteps.h"

#include <exception>
#include <vector>

#include "plugin/steps/BlockChecks.h"
#include "util/Conversion.h"
#include "util/TextUtil.h"

namespace vemo::jvd2 {

namespace {

std::string trimmed(const std::string& text) { return vemo::util::trimCopy(text, kWhitespace); }

// A field of the Kz 09 fill-in: its path with the index list of Kz 09, adjusted to one index per
// level of the path.
JVDIdentifier fillInField(const std::string& path, const JVDIdentifier& kz09) {
  // Keeps the new field in the same repetition of the outer groups as Kz 09. A path with four
  // slashes needs four indices: 1, 2 is filled up to 1, 2, 1, 1, while a longer list is cut after
  // the fourth.
  std::vector<int> indices = kz09.getIndices();
  indices.resize(vemo::util::countChar(path, '/'), 1);
  return JVDIdentifier(path, indices);
}

}  // namespace

// Compares only when the receiver kind is "F": number "1121081508150" fits receiver "1121" but not
// "1122". A blank number passes, and one shorter than four characters is compared as it stands.
int32_t CheckStNr::run(iface::IControlData& /*controlData*/, JVDDaten& block, const processingContext& /*context*/,
                       iface::IResultSink* sink) {
  const std::string wert = block.getWert(steuernummer_);
  // The view points into wert, which therefore has to stay alive and unchanged until the
  // comparison is done.
  const std::string_view stnr = trimmedView(wert);
  if (stnr.empty()) return kRcOk;
  if (trimmedView(block.getEmpfaengerId()) == "F" && stnr.substr(0, 4) != trimmedView(block.getEmpfaenger())) {
    logLine(iface::kLogError, "Die ersten vier Stellen der Steuernummer stimmen nicht mit dem Empfaenger ueberein");
    if (sink != nullptr)
      sink->addFinding(block.getNutzdatenTicket(), 80,
                       "Die Landesnummer des Vorsatzes ist unterschiedlich zur Steuernummer des ersten Steuerfalles.");
    return kRcFehler;
  }
  return kRcOk;
}

AnreichernKennzahl09::AnreichernKennzahl09(const JVDIdentifier& kz09)
    : kz09_(kz09),
      beraterName_(fillInField("/Anmeldungssteuern/Steuerfall/Berater/Name", kz09)),
      beraterBezeichnung_(fillInField("/Anmeldungssteuern/Steuerfall/Berater/Bezeichnung", kz09)),
      beraterTelefon_(fillInField("/Anmeldungssteuern/Steuerfall/Berater/Telefon", kz09)),
      mandantName_(fillInField("/Anmeldungssteuern/Steuerfall/Mandant/Name", kz09)) {}

// Kz 09 holds either the bare vendor number or six parts separated by "*". Missing fields of the
// block are filled from the parts, then the vendor number is compared with the one from the
// submission data.
int32_t AnreichernKennzahl09::run(iface::IControlData& controlData, JVDDaten& block,
                                  const processingContext& /*context*/, iface::IResultSink* sink) {
  // Only an empty value can be a missing one.
  const std::string wert = block.getWert(kz09_);
  if (wert.empty() && !block.hasWert(kz09_)) {
    logLine(iface::kLogInfo,
            "Feld fuer Kennzahl 09 existiert nicht, es wird davon ausgegangen, dass dies bereits in PellorRules "
            "geprueft worden ist");
    return kRcOk;
  }
  const iface::Einreichungsdaten* einreichung = controlData.getEinreichungsdaten();
  // Without submission data the vendor id is empty and is compared as such below.
  const std::string herstellerId = einreichung != nullptr ? einreichung->getHerstellerId() : std::string();
  std::string kz09Hersteller = wert;
  // Five characters, not bytes: a vendor number with a letter outside ASCII is still the whole value.
  if (vemo::util::utf8Length(wert) != 5) {
    // For example, "12345*A*B*030*4567*C" gives vendor number 12345, adviser name A, designation
    // B, telephone 0304567 and client name C.
    const std::vector<std::string> teile = vemo::util::splitText(wert, "*");
    if (teile.size() != 6) {
      logLine(iface::kLogError, "Feld fuer Kennzahl 09 ist nicht korrekt formatiert");
      // Leaves before anything is added to the block and without comparing the vendor numbers.
      return kRcOk;
    }
    kz09Hersteller = teile[0];
    // A field the block already has is kept, and an empty part adds nothing.
    if (!block.hasWert(beraterName_) && !teile[1].empty()) block.addWert(beraterName_, teile[1]);
    if (!block.hasWert(beraterBezeichnung_) && !teile[2].empty()) block.addWert(beraterBezeichnung_, teile[2]);
    // One of the two telephone parts is enough; they are joined without a separator.
    if (!block.hasWert(beraterTelefon_) && !(teile[3].empty() && teile[4].empty()))
      block.addWert(beraterTelefon_, teile[3] + teile[4]);
    // Unlike the adviser fields, this one is tested by its value, so a client name that is present
    // but empty also counts as missing.
    if (block.getWert(mandantName_).empty() && !teile[5].empty()) block.addWert(mandantName_, teile[5]);
  }
  // Comes after the fill-in, so the added fields stay in the block even when the numbers differ.
  if (herstellerId != kz09Hersteller) {
    if (sink != nullptr)
      sink->addFinding(block.getNutzdatenTicket(), 89,
                       "Die angegebenen Identifikationsnummern des Softwareherstellers in Vorsatz und Kz 09 (Satz2) "
                       "unterscheiden sich.");
    return kRcFehler;
  }
  return kRcOk;
}

int32_t CheckEmpfaenger::run(iface::IControlData& /*controlData*/, JVDDaten& block, const processingContext& context,
                             iface::IResultSink* /*sink*/) {
  return checkEmpfaenger(trimmed(block.getEmpfaenger()), trimmed(block.getEmpfaengerId()), *context.second);
}

// The rule applied depends on expectedKind_, not on the kind the block states; the latter is
// checked against it first. Both texts are expected to be trimmed already, since they are compared
// exactly.
int32_t CheckEmpfaenger::checkEmpfaenger(const std::string& empfaenger, const std::string& empfaengerId,
                                         iface::IDefdaten& defdaten) {
  const auto fail = [](const char* text, int32_t code) {
    logLine(iface::kLogError, text);
    return code;
  };
  constexpr const char* kLandesKind =
      "Als Empfaenger id im NutzdatenHeader ist der Wert 'L' (fuer Landeskuerzel) anzugeben";
  const std::string& kind = expectedKind_;
  // Both kinds demand the id "L" and differ only in the fixed receiver: "CS" for C, "OP" for O.
  if (kind == "C" || kind == "O") {
    if (empfaengerId != "L") return fail(kLandesKind, kRcFalscheEmpfaengerart);
    if (kind == "C" && empfaenger != "CS")
      return fail("Als Empfaenger im NutzdatenHeader ist der Wert 'CS' anzugeben", kRcFalscheEmpfaengerart);
    if (kind == "O" && empfaenger != "OP")
      return fail("Als Empfaenger im NutzdatenHeader ist der Wert 'OP' anzugeben", kRcFalscheEmpfaengerart);
    return kRcOk;
  }
  if (kind == "F") {
    if (empfaengerId != "F")
      return fail("Als Empfaenger id im NutzdatenHeader ist der Wert 'F' (fuer Finanzamtsnummer) anzugeben",
                  kRcFalscheEmpfaengerart);
    bool valid = false;
    // Anything but digits is rejected before the conversion. An exception from the conversion or
    // the lookup also makes the number invalid instead of leaving the step.
    if (vemo::util::isAsciiDigits(empfaenger)) {
      try {
        valid = defdaten.istGueltigeFinanzamtsnummer(vemo::util::toInt(empfaenger));
      } catch (const std::exception&) {
        valid = false;
      }
    }
    if (!valid)
      return fail("Empfaenger im NutzdatenHeader enthaelt ungueltige Bundesfinanzamtnummer", kRcUngueltigesFinanzamt);
    return kRcOk;
  }
  if (kind == "L") {
    if (empfaengerId != "L") return fail(kLandesKind, kRcFalscheEmpfaengerart);
    if (!defdaten.istGueltigesLaenderkuerzel(empfaenger))
      return fail("Der Empfaenger im NutzdatenHeader enthaelt ein ungueltiges Landeskuerzel", kRcUngueltigesLaenderkuerzel);
    return kRcOk;
  }
  if (kind == "X") {
    logLine(iface::kLogInfo, "Die Pruefung des Elements <Empfaenger> in den Nutzdaten ist deaktiviert");
    return kRcOk;
  }
  // An expected kind outside the ones handled above leads to a warning only, and the block is
  // accepted.
  logLine(iface::kLogWarning, "Interner Fehler: Unbekannter Empfaengertyp im NutzdatenHeader erwartet");
  return kRcOk;
}

// The first block alone decides the header's receiver. Without any block the header stays as it
// was and the step still returns kRcOk.
int32_t AnreichernEmpfaenger::run(iface::IProcessingRequest& request, const processingContext& context,
                                  iface::IResultSink* /*sink*/) {
  auto* liste = dynamic_cast<JVDNutzdatenListe*>(request.getNutzdaten());
  if (liste == nullptr || liste->size() == 0) {
    logLine(iface::kLogError, "Es liegen keine Nutzdaten vor");
    return kRcOk;
  }
  const JVDDaten& first = liste->at(0);
  // The receiver is trimmed as the block checks trim it: a receiver with surrounding line breaks
  // must not give the header another state than the checks saw.
  const std::string kind = trimmed(first.getEmpfaengerId());
  const std::string empfaenger = trimmed(first.getEmpfaenger());
  iface::ITransferHeader* header = request.getControlData()->getTransferHeader();
  if (kind == "F") {
    // The header takes what getBundesland gives for the first two digits: receiver "1121" is
    // looked up as 11. If they do not form a number, 0 is looked up.
    const int32_t praefix = vemo::util::lexicalCastOr(empfaenger.substr(0, 2), int32_t{0});
    header->setEmpfaenger(context.second->getBundesland(praefix));
  } else {
    header->setEmpfaenger(empfaenger);
  }
  // Holds for both branches, since a tax-office receiver has just been replaced by its state.
  header->setEmpfaengerId("L");
  return kRcOk;
}

}  // namespace vemo::jvd2
