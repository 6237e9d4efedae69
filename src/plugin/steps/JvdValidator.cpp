/*
 * Has a rule validator check one payload block and condenses the outcome into a result code.
 * Logger, settings and reference data are brought up to date first, then the checking mode is
 * built, the block is walked for groups that occur as values, and finally the validator reports
 * into a result adapter whose counters decide the code. Logger, settings, reference data, group
 * answers and conditions outlive a block, while the result adapter does not, so the conditions are
 * set up again just before the rules run. With the empty-context check on, the adapter can also
 * view the block through a wrapper.
 */
#include "plugin/steps/JvdValidator.h"

#include <exception>
#include <stdexcept>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "engine/Exceptions.h"
#include "engine/iface/ValidierungsModus.h"
#include "engine/meta/MetaKeys.h"
#include "plugin/DefdatenAdapter.h"
#include "plugin/JVDErklDaten.h"
#include "plugin/steps/MetaLookup.h"
#include "util/TextUtil.h"

namespace vemo::jvd2 {

namespace {

constexpr const char* kFreigabedatumBedingung = "VEMO_DV_Freigabedatum_pruefen";
constexpr const char* kOhneFreigabedatum = "VEMO_VALIDIERE_OHNE_FREIGABEDATUM";
constexpr const char* kAddWertAbgelehnt = "Die Methode 'addWert()' wird vom JVDDatenWrapper nicht unterstuetzt";

// The block as the result adapter sees it: a group of the metadata reads as "x". Its values,
// paths and walks all come from the wrapped block, so its own copy leaves the values out.
template <class Basis>
class Wrapper : public Basis {
 public:
  // Block and metadata are held by reference, so both must outlive the wrapper.
  Wrapper(Basis& wrapped, pellorrules_49_0::IMetaDatenartVZApp& meta)
      : Basis(wrapped, typename Basis::OhneWerte{}), wrapped_(wrapped), meta_(meta) {}
  // The metadata decide before the block is asked, so a group reads as "x" whatever the block
  // holds under that name.
  std::string getWert(const pellorrules_49_0::IIdentifier& id) override {
    if (metaContainerOf(meta_, id.getName()) != nullptr) return "x";
    return wrapped_.getWert(id);
  }
  std::string getPfad(const pellorrules_49_0::IIdentifier& id) override { return wrapped_.getPfad(id); }
  pellorrules_49_0::IDatenIterator* iterator() override { return wrapped_.iterator(); }
  vemo::plugin2::iface::IPrintDatenIterator* printIterator() override { return wrapped_.printIterator(); }
  void dump() override { wrapped_.dump(); }
  void addWert(const pellorrules_49_0::IIdentifier&, std::string) override { throw std::runtime_error(kAddWertAbgelehnt); }
  const std::string& getNutzdatenTicket() const override { return wrapped_.getNutzdatenTicket(); }

 protected:
  Basis& wrapped_;
  pellorrules_49_0::IMetaDatenartVZApp& meta_;
};

using JVDDatenWrapper = Wrapper<JVDDaten>;

class JVDErklDatenWrapper : public Wrapper<JVDErklDaten> {
 public:
  using Wrapper::Wrapper;
  // The wrapper's own copy was made without values, so this lookup has to go to the wrapped block
  // as well.
  std::string getPrivateKennnummer(const pellorrules_49_0::IIdentifier& id) override {
    return wrapped_.getPrivateKennnummer(id);
  }
};

// Used when the caller made no explicit choice. A version text turns the check on unless it begins
// with "1.", and without a version the check stays off.
bool emptyContextsFromSchemaVersion(pellorrules_49_0::IKqValidator& validator) {
  try {
    const std::string& version = boost::any_cast<const std::string&>(
        validator.getMeta()->getWert(pellorrules_49_0::AppKey::zXMLSchemaSpecificationVersion.text()));
    // Both characters are compared, not just the digit: "1.4" gives false, while "2.0" and "10.1"
    // give true.
    const bool active = !(version.size() >= 2 && version.compare(0, 2, "1.") == 0);
    logLine(iface::kLogInfo, "Z-XML Schemaversion " + version + ", Pruefung auf leere Kontexte " +
                                 (active ? "aktiv" : "inaktiv"));
    return active;
  } catch (const boost::bad_any_cast&) {
    // Casting an empty boost::any to a string throws, so metadata without a version arrive here; a
    // value that is no string does too.
    logLine(iface::kLogInfo, "Keine Z-XML Schemaversion angegeben, Pruefung auf leere Kontexte inaktiv");
    return false;
  }
}

}  // namespace

std::unique_ptr<pellorrules_49_0::IDaten> wrapBlockForResults(JVDDaten& block,
                                                              pellorrules_49_0::IMetaDatenartVZApp& meta) {
  // The more derived type is tested first. Wrapped as a plain JVDDaten, such a block would lose
  // its getPrivateKennnummer for the result adapter. The caller owns the wrapper, but block and
  // metadata must outlive it.
  if (auto* erkl = dynamic_cast<JVDErklDaten*>(&block)) return std::make_unique<JVDErklDatenWrapper>(*erkl, meta);
  return std::make_unique<JVDDatenWrapper>(block, meta);
}

std::string testDateSettingKey() {
  // The text is unscrambled once, on the first call; later calls copy the stored result.
  static const std::string key = vemo::util::unscrambleText(
      "\x43\xC8\x4A\xD0\x5D\xD1\x4F\xC4\x10\xC1\x10\x8B\x4F\xD1\x5D\xD6\x4A\xC0\x43\xD1");
  return key;
}

// Works on the control data that init stored and ignores the arguments. The answer is false only
// if the flag is set and isFreigabedatumPruefen is false at the same time; a set flag alone does
// not switch the checks off.
bool CheckFreigabedatumPruefen::evaluate(pellorrules_49_0::IDaten&, const pellorrules_49_0::IIdentifier&,
                                         const pellorrules_49_0::IdentifierSelection&,
                                         const pellorrules_49_0::IdentifierSelection&, pellorrules_49_0::ILogger&) {
  // The flag can only be read through the wider interface. Control data without it, or a null
  // pointer, leave the checks switched on.
  auto* control2 = dynamic_cast<iface::IControlData2*>(controlData_);
  if (control2 == nullptr) {
    logLine(iface::kLogDetail, std::string("Das Bearbeitungsflag \"") + kOhneFreigabedatum +
                                   "\" wird vom VeMo-Kern nicht unterstuetzt");
    return true;
  }
  if (control2->isBearbeitungsflagGesetzt(kOhneFreigabedatum) && !control2->isFreigabedatumPruefen()) {
    logLine(iface::kLogDetail, "Pruefungen zum Freigabedatum werden deaktiviert");
    return false;
  }
  return true;
}

// The caller's choice stands here, and the schema version in the metadata is not consulted.
JvdValidator::JvdValidator(pellorrules_49_0::IKqValidator& validator, bool checkEmptyContexts)
    : validator_(&validator), checkEmptyContexts_(checkEmptyContexts) {
  logLine(iface::kLogInfo, std::string("Pruefung auf leere Kontexte explizit ") +
                               (checkEmptyContexts ? "aktiviert" : "deaktiviert"));
  registerConditions();
}

JvdValidator::JvdValidator(pellorrules_49_0::IKqValidator& validator)
    : validator_(&validator), checkEmptyContexts_(emptyContextsFromSchemaVersion(validator)) {
  registerConditions();
}

void JvdValidator::registerConditions() {
  auto condition = std::make_unique<CheckFreigabedatumPruefen>();
  conditions_.emplace(kFreigabedatumBedingung, std::move(condition));
  // The second map holds plain pointers to objects that conditions_ owns. An entry must therefore
  // not be removed or replaced in conditions_ alone, or the validator would be handed a dangling
  // pointer.
  for (const auto& [name, registered] : conditions_) bedingungen_.emplace(name, registered.get());
}

// Early returns for the test date or for a failed metadata access come before the rules, so in
// those cases no rule has been run on the block.
int32_t JvdValidator::process(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
                              iface::IResultSink* sink) {
  // Logger and settings belong to one host context, recognised by its address. Another context
  // means both are made anew, and host_ has to change together with them.
  if (!logger_ || host_ != context.first) {
    logger_ = std::make_unique<JvdLoggerAdapter>(context.first);
    settings_ = createSettings(context.first);
    host_ = context.first;
  }
  JvdLoggerAdapter& logger = *logger_;
  logger.beginCheck();
  pellorrules_49_0::ValidierungsModus modus;
  if (!defdaten_ || !defdaten_->presents(*context.second))
    defdaten_ = std::make_unique<DefdatenSteuernummerImpl>(*context.second);
  modus.defdatenSteuernummer = defdaten_.get();
  modus.pruefUmfang = pellorrules_49_0::ValidierungsModus::PRUEFUMFANG_ALLES;
  // Without hints the kind is REGELART_FEHLER, whatever isPruefeFehler says. With hints,
  // isPruefeFehler decides between REGELART_ALLE and hints alone.
  if (!controlData.isPruefeHinweise())
    modus.regelArt = pellorrules_49_0::ValidierungsModus::REGELART_FEHLER;
  else
    modus.regelArt = controlData.isPruefeFehler() ? pellorrules_49_0::ValidierungsModus::REGELART_ALLE
                                                  : pellorrules_49_0::ValidierungsModus::REGELART_HINWEIS;

  if (settings_) {
    std::string value;
    // A non-zero answer is not an error of the check: it goes on without a test date, just as it
    // does for an empty value.
    if (settings_->getValue(testDateSettingKey(), value) != 0) {
      logLine(iface::kLogDetail, "Die Einstellung 'test.datum' ist unbekannt.");
    } else if (!value.empty()) {
      // The test date replaces the reference time of the rules, so it is refused for anything but
      // a test case before it is even parsed.
      if (!controlData.isTestfall()) {
        logLine(iface::kLogError,
                "Wenn in den Einstellungen ein Test-Datum gesetzt ist, darf kein Echtfall übergeben werden.");
        return kRcTestdatumImEchtfall;
      }
      try {
        std::string iso = value;
        // The parser wants a "T" between date and time: "20240131120000" becomes
        // "20240131T120000". For a value of fewer than eight characters insert throws, and the
        // handler below turns that into kRcUngueltigesTestdatum.
        iso.insert(8, "T");
        modus.referenzZeit = boost::posix_time::from_iso_string(iso);
        // A special value such as not-a-date-time is no usable reference time; throwing here leads
        // it to the same handler as a parse error.
        if (modus.referenzZeit.is_special()) throw std::invalid_argument("kein Zeitpunkt");
      } catch (const std::exception& e) {
        logLine(iface::kLogError, "Fehler beim Auswerten des Test-Datums '" + value + "': " + e.what());
        return kRcUngueltigesTestdatum;
      }
    }
  }

  pellorrules_49_0::IMetaDatenartVZApp& meta = *validator_->getMeta();
  int emptyContexts = 0;
  if (checkEmptyContexts_) {
    BlockWalk walk(block);
    for (std::size_t position = 0; walk.isValid(); walk.next(), ++position) {
      const std::string& name = walk.name();
      try {
        // A group that turns up as a value of its own counts as an empty context. The lambda asks
        // the metadata only for names not yet remembered, and the identifier is fetched only after
        // this test, which spares its set-up for ordinary fields.
        if (!groups_.antwort(position, name, [&] { return metaContainerOf(meta, name) != nullptr; })) continue;
        const pellorrules_49_0::IIdentifier& id = walk.identifier();
        const std::string pfad = block.getPfad(id);
        const std::string message = vemo::util::replaceAll("Der Kontext '%s' ist leer.", "%s", pfad);
        // Without a sink only the finding is dropped; the context is still logged and counted. The
        // index passed on is the first one, so indices 2 and 1 give "2", and an empty index list
        // gives an empty text.
        if (sink != nullptr)
          sink->addDetailedFinding(block.getNutzdatenTicket(), pfad, "",
                                   id.getIndices().empty() ? std::string() : std::to_string(id.getIndices().front()),
                                   "", {}, "", "", "formalePruefung", "kontextLeer", message);
        logLine(iface::kLogDetail, message);
        ++emptyContexts;
      } catch (const std::runtime_error& e) {
        logLine(iface::kLogError, "Unerwarteter Fehler beim Zugriff auf die Meta-Informationen zu \"" + name +
                                      "\" : " + e.what());
        return kRcInternerFehler;
      }
    }
  }

  JvdErgebnisAdapter::Ansicht ansicht;
  // The view stays unset when empty contexts are not checked. The lambda captures by reference,
  // which holds because the adapter that receives it ends with this call.
  if (checkEmptyContexts_) ansicht = [&block, &meta] { return wrapBlockForResults(block, meta); };
  JvdErgebnisAdapter ergebnis(controlData, block, meta, *sink, std::move(ansicht));
  // Must precede checkAll: the result adapter is local to this call, so the pointers left from the
  // previous block would no longer be valid.
  for (const auto& entry : conditions_) entry.second->init(&controlData, &block, &context, &ergebnis);
  try {
    validator_->checkAll(block, bedingungen_, ergebnis, modus, logger);
  } catch (const pellorrules_49_0::ValidatorException& e) {
    logLine(iface::kLogError, std::string("Aufruf des Validators scheiterte: ") + e.what());
    return kRcInternerFehler;
  }
  const int errors = ergebnis.getAnzahlFehler();
  // Empty contexts weigh as much as rule errors: two errors and one empty context are logged as 3.
  // Hints are looked at only when both counts are zero.
  if (errors > 0 || emptyContexts > 0) {
    logLine(iface::kLogDetail,
            "Es wurden " + std::to_string(errors + emptyContexts) + " Plausibilisierungsfehler gefunden");
    return kRcFehler;
  }
  const int hints = ergebnis.getAnzahlHinweise();
  if (hints == 0) {
    if (isLogLevelEnabled(iface::kLogInfo)) logLine(iface::kLogInfo, "Beende Validierung: Keine Fehler gefunden");
    return kRcOk;
  }
  logLine(iface::kLogDetail, "Es wurden " + std::to_string(hints) + " Hinweise gefunden");
  return kRcHinweise;
}

}  // namespace vemo::jvd2
