#include "plugin/steps/TransferChecks.h"

#include <array>
#include <exception>
#include <map>
#include <memory_resource>
#include <string_view>
#include <tuple>
#include <unordered_set>

#include <boost/lexical_cast.hpp>

#include "platform/Files.h"
#include "plugin/PrintUtils.h"
#include "util/Conversion.h"

namespace vemo::jvd2 {

namespace {

constexpr const char* kUnzulaessigeZeichen = PrintUtils::kUnzulaessigeTicketzeichen;

// Whether the ticket holds a character that a file name may not hold; looked up in a table of
// the bytes, since every ticket of a bulk transfer is tested.
bool hasUnzulaessigesZeichen(const std::string& ticket) {
  static const std::array<bool, 256> unzulaessig = [] {
    std::array<bool, 256> tabelle{};
    for (const char* c = kUnzulaessigeZeichen; *c != '\0'; ++c) tabelle[static_cast<unsigned char>(*c)] = true;
    return tabelle;
  }();
  for (const char c : ticket)
    if (unzulaessig[static_cast<unsigned char>(c)]) return true;
  return false;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A file as the file system knows it: volume serial number and file index. Two names with one
// identity are one file, whether they differ in spelling ("." or doubled separators), only in
// case on a file system that folds case, or lead to it through links.
using FileIdentity = std::tuple<DWORD, DWORD, DWORD>;

// Whether an existing file opens with the access and sharing given as a file on disk (not a
// pipe, a device or a directory), with its identity; the handle is closed again at once. The
// open does not wait for the other side of a pipe or a device.
bool opensAsDiskFile(const std::string& name, DWORD access, DWORD share, FileIdentity& identity) {
  HANDLE h = CreateFileA(name.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool disk = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                    (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(h);
  identity = FileIdentity(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
  return disk;
}

}  // namespace

int32_t CheckMaxNumSammeldaten::run(iface::IProcessingRequest& request, const processingContext& /*context*/,
                                    iface::IResultSink* sink) {
  JVDNutzdatenListe* liste = nutzdatenListeOf(request);
  if (liste == nullptr) return kRcInkonsistenterZustand;
  if (liste->size() == 0) {
    logLine(iface::kLogError, "Inkonsistenter Zustand: Es sind keine Nutzdaten vorhanden");
    return kRcInternerFehler;
  }
  if (liste->size() <= limit_) return kRcOk;
  if (limit_ == 1) return kRcNurEinBlock;
  if (reportValue_ == 0) return kRcZuVieleBloecke;
  if (sink != nullptr) sink->addTicketValue(liste->at(limit_).getNutzdatenTicket(), reportValue_);
  return kRcFehler;
}

int32_t CheckNutzdatenTickets::run(iface::IProcessingRequest& request, const processingContext& /*context*/,
                                   iface::IResultSink* /*sink*/) {
  JVDNutzdatenListe* liste = nutzdatenListeOf(request);
  if (liste == nullptr) return kRcInkonsistenterZustand;
  if (liste->size() == 0) {
    logLine(iface::kLogError, "Interner Fehler: Es liegen keine Nutzdaten vor");
    return kRcInternerFehler;
  }
  logLine(iface::kLogInfo, "NutzdatenTickets-Checks");
  // The tickets stay in their blocks while the list is walked; the set's entries lie in one
  // buffer that grows with the list, not in an allocation each.
  std::pmr::monotonic_buffer_resource eintraege;
  std::pmr::unordered_set<std::string_view> seen(&eintraege);
  seen.reserve(liste->size());
  for (std::size_t i = 0; i < liste->size(); ++i) {
    const std::string& ticket = liste->at(i).getNutzdatenTicket();
    if (!seen.insert(ticket).second) {
      logLine(iface::kLogError, "Nutzdatenticket " + ticket + " kommt mehrfach vor");
      return kRcDoppeltesTicket;
    }
    if (liste->size() > 1 && hasUnzulaessigesZeichen(ticket)) {
      logLine(iface::kLogError,
              std::string("Bei Sammeldaten duerfen die Nutzdatentickets keine Zeichen enthalten, die in Dateinamen "
                          "nicht zulaessig sind. Unzulaessig: ") +
                  kUnzulaessigeZeichen);
      return kRcUnzulaessigesTicketzeichen;
    }
  }
  return kRcOk;
}

int32_t CheckPrintWriteAccess::run(iface::IProcessingRequest& request, const processingContext& context,
                                   iface::IResultSink* /*sink*/) {
  iface::IControlData* controlData = request.getControlData();
  if (!controlData->isPdfErwuenscht() || controlData->getDruckInSpeicher() != 0) return kRcOk;
  JVDNutzdatenListe* liste = nutzdatenListeOf(request);
  if (liste == nullptr) return kRcInkonsistenterZustand;
  if (iface::getFactoryFuncById(iface::kFacilityFileSystem) == nullptr) {
    logLine(iface::kLogError, "Factory fuer Dateisystemobjekt kann nicht instanziiert werden");
    return kRcInternerFehler;
  }
  const std::unique_ptr<iface::IFileSystemObject> file = createFileSystemObject(context.first);
  if (!file) {
    logLine(iface::kLogError, "Dateisystemobjekt kann nicht instanziiert werden");
    return kRcInternerFehler;
  }
  const std::string configured = controlData->getPdfDateiname();
  const bool several = liste->size() > 1;
  // Every block's file exists once it is tested (it is created when missing), so the identities
  // of the files tell whether two blocks would print into one: a comparison of the names could
  // not see case folding or links.
  std::map<FileIdentity, std::size_t> blockOfFile;
  for (std::size_t i = 0; i < liste->size(); ++i) {
    // The name of the file the print run writes: its ticket in the code page of the file calls.
    const std::string ticket = PrintUtils::utf8ToCurrentCodePage(liste->at(i).getNutzdatenTicket());
    const std::string name = PrintUtils::buildPdfFileName(context.first, configured, ticket, false, several);
    if (name.empty()) {
      logLine(iface::kLogError, "Vollstaendiger PDF-Dateiname kann nicht bestimmt werden");
      return kRcInternerFehler;
    }
    file->setPath(name);
    FileIdentity identity;
    bool writable = true;
    if (file->access(0)) {
      writable = file->access(2) && opensAsDiskFile(name, GENERIC_READ | GENERIC_WRITE, 0, identity);
    } else {
      if (!file->create()) {
        logLine(iface::kLogError, "PDF-Datei fuer Ausdruck kann nicht angelegt werden: " + name);
        return kRcPdfNichtBeschreibbar;
      }
      file->finish(0);
      // Only to learn the identity: an open without access that shares everything.
      writable = opensAsDiskFile(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, identity);
    }
    if (!writable) {
      logLine(iface::kLogError, "PDF-Datei fuer Ausdruck kann nicht beschrieben werden: " + name);
      return kRcPdfNichtBeschreibbar;
    }
    const auto [earlier, isNew] = blockOfFile.emplace(identity, i);
    if (!isNew) {
      logLine(iface::kLogError, "Die Nutzdatentickets " + quoted(liste->at(earlier->second).getNutzdatenTicket()) +
                                    " und " + quoted(liste->at(i).getNutzdatenTicket()) +
                                    " ergeben dieselbe PDF-Datei fuer Ausdruck: " + name);
      return kRcPdfNichtBeschreibbar;
    }
  }
  return kRcOk;
}

int32_t NutzdatenComparisons::compare(const processingContext& context, JVDDaten& first, JVDDaten& other) {
  // Once per further block of a bulk transfer: the lines are made only when they are written.
  if (isLogLevelEnabled(iface::kLogInfo)) logLine(iface::kLogInfo, "Beginne " + name_);
  const int32_t code =
      runChildren([&](INutzdatenComparison& comparison) { return comparison.compare(context, first, other); });
  if (isLogLevelEnabled(iface::kLogInfo))
    logLine(iface::kLogInfo, "Beende " + name_ + ", Ergebnis: " + std::to_string(code));
  return code;
}

void NutzdatenComparisons::beginRound() {
  forEachChild([](INutzdatenComparison& comparison) { comparison.beginRound(); });
}

int32_t CheckSammeldaten::run(iface::IProcessingRequest& request, const processingContext& context,
                              iface::IResultSink* /*sink*/) {
  JVDNutzdatenListe* liste = nutzdatenListeOf(request);
  if (liste == nullptr) return kRcInkonsistenterZustand;
  if (liste->size() == 0) return kRcInternerFehler;
  logLine(iface::kLogInfo, "Beginne Sammeldaten-Checks");
  comparisons_->beginRound();
  int32_t code = kRcOk;
  for (std::size_t i = 1; i < liste->size(); ++i) {
    code = combineResultCodes(code, comparisons_->compare(context, liste->at(0), liste->at(i)));
    if (!isAcceptedResultCode(code)) break;
  }
  logLine(iface::kLogInfo, "Beende Sammeldaten-Checks, Rueckgabe: " + std::to_string(code));
  return code;
}

int32_t CompareContent::compare(const processingContext& /*context*/, JVDDaten& first, JVDDaten& other) {
  const std::string& a = (first.*accessor_)();
  const std::string& b = (other.*accessor_)();
  if (a == b) return kRcOk;
  logLine(iface::kLogError,
          "Die angegebenen Werte " + quoted(a) + " und: " + quoted(b) + " in " + label_ + " sind nicht einheitlich");
  return code_;
}

int32_t CompareFeldwert::compare(const processingContext& /*context*/, JVDDaten& first, JVDDaten& other) {
  const std::string& a = first_.fuer(first, [&] { return first.getWert(id_); });
  const std::string b = other.getWert(id_);
  if (a == b) return kRcOk;
  logLine(iface::kLogError, messagePrefix_ + ": " + quoted(a) + " != " + quoted(b));
  return code_;
}

CompareBundesland::Staat CompareBundesland::stateOf(const processingContext& context, const JVDDaten& block) {
  // A block's state: for a tax office the state of its number's first two characters, else the
  // receiver itself. Only a prefix that is not a number is answered here (none); a failure of the
  // host's reference data leaves the comparison, so the process operation reports it as a runtime
  // error instead of comparing nothing and passing.
  if (block.getEmpfaengerId() != "F") return {true, block.getEmpfaenger()};
  int32_t praefix = 0;
  try {
    praefix = vemo::util::toInt(block.getEmpfaenger().substr(0, 2));
  } catch (const boost::bad_lexical_cast&) {
    return {};
  }
  return {true, context.second->getBundesland(praefix)};
}

int32_t CompareBundesland::compare(const processingContext& context, JVDDaten& first, JVDDaten& other) {
  // A tax office whose number begins with the first block's two characters lies in the state
  // found for the first: the host's reference data are not asked again.
  const bool samePrefix = first.getEmpfaengerId() == "F" && other.getEmpfaengerId() == "F" &&
                          first.getEmpfaenger().compare(0, 2, other.getEmpfaenger(), 0, 2) == 0;
  const Staat& a = first_.fuer(first, [&] { return stateOf(context, first); });
  bool known = a.bekannt;
  std::string b;
  if (known && samePrefix) {
    b = a.name;
  } else if (known) {
    Staat staat = stateOf(context, other);
    known = staat.bekannt;
    b = std::move(staat.name);
  }
  if (!known) {
    logLine(iface::kLogError, "Ein angegebender Empfaenger ist nicht numerisch (" + first.getEmpfaenger() +
                                  "\" oder: \"" + other.getEmpfaenger() + ")");
    return kRcOk;
  }
  if (a.name == b) return kRcOk;
  logLine(iface::kLogError, "Die angegebenen Werte " + quoted(first.getEmpfaenger()) + " und: " +
                                quoted(other.getEmpfaenger()) + " im Empfaenger gehoeren nicht zum selben Bundesland");
  return code_;
}

}  // namespace vemo::jvd2
