#pragma once
// Payload blocks of declarations with a declaration header: JVDErklDaten keeps the header fields
// as values below "/Vorsatzdat/Vorsatzdaten/", JVDZErklDaten reads them below "/Vorsatz/" of the
// zXML dialect. Both keep a register of private identification numbers per occurrence.
#include <array>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>

#include "plugin/JVDDaten.h"

namespace vemo::jvd2 {

class PrivateKennnummerFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The thirteen header fields, in the order of their getters and setters.
enum class VorsatzFeld : std::size_t {
  Unterfallart,
  OrdNrArt,
  Vorgang,
  StNr,
  ID,
  IDEhefrau,
  Zeitraum,
  Erstelldatum,
  Erstellzeit,
  AbsName,
  AbsStr,
  AbsPlz,
  AbsOrt,
};
inline constexpr std::size_t kVorsatzFelder = 13;

class JVDErklDaten : public JVDDaten {
 public:
  using Register = JVDWerteMap;

  JVDErklDaten();
  JVDErklDaten(const JVDErklDaten& other);
  ~JVDErklDaten() override;

  using JVDDaten::getPfad;
  // The print key of the identifier (for example StNr/1.1).
  std::string getPfad(const pellorrules_49_0::IIdentifier& id) override;
  void dump() override;

  virtual std::string getUnterfallart() { return lese(VorsatzFeld::Unterfallart); }
  virtual std::string getOrdNrArt() { return lese(VorsatzFeld::OrdNrArt); }
  virtual std::string getVorgang() { return lese(VorsatzFeld::Vorgang); }
  virtual std::string getStNr() { return lese(VorsatzFeld::StNr); }
  virtual std::string getID() { return lese(VorsatzFeld::ID); }
  virtual std::string getIDEhefrau() { return lese(VorsatzFeld::IDEhefrau); }
  virtual std::string getZeitraum() { return lese(VorsatzFeld::Zeitraum); }
  virtual std::string getErstelldatum() { return lese(VorsatzFeld::Erstelldatum); }
  virtual std::string getErstellzeit() { return lese(VorsatzFeld::Erstellzeit); }
  virtual std::string getAbsName() { return lese(VorsatzFeld::AbsName); }
  virtual std::string getAbsStr() { return lese(VorsatzFeld::AbsStr); }
  virtual std::string getAbsPlz() { return lese(VorsatzFeld::AbsPlz); }
  virtual std::string getAbsOrt() { return lese(VorsatzFeld::AbsOrt); }
  virtual void setUnterfallart(const std::string& t) { schreibe(VorsatzFeld::Unterfallart, t); }
  virtual void setOrdNrArt(const std::string& t) { schreibe(VorsatzFeld::OrdNrArt, t); }
  virtual void setVorgang(const std::string& t) { schreibe(VorsatzFeld::Vorgang, t); }
  virtual void setStNr(const std::string& t) { schreibe(VorsatzFeld::StNr, t); }
  virtual void setID(const std::string& t) { schreibe(VorsatzFeld::ID, t); }
  virtual void setIDEhefrau(const std::string& t) { schreibe(VorsatzFeld::IDEhefrau, t); }
  virtual void setZeitraum(const std::string& t) { schreibe(VorsatzFeld::Zeitraum, t); }
  virtual void setErstelldatum(const std::string& t) { schreibe(VorsatzFeld::Erstelldatum, t); }
  virtual void setErstellzeit(const std::string& t) { schreibe(VorsatzFeld::Erstellzeit, t); }
  virtual void setAbsName(const std::string& t) { schreibe(VorsatzFeld::AbsName, t); }
  virtual void setAbsStr(const std::string& t) { schreibe(VorsatzFeld::AbsStr, t); }
  virtual void setAbsPlz(const std::string& t) { schreibe(VorsatzFeld::AbsPlz, t); }
  virtual void setAbsOrt(const std::string& t) { schreibe(VorsatzFeld::AbsOrt, t); }
  // The registered number of an equal identifier; empty when there is none.
  virtual std::string getPrivateKennnummer(const pellorrules_49_0::IIdentifier& id);

  // Throws PrivateKennnummerFehler when the identifier is registered already (the first stays).
  void addPrivateKennnummer(const pellorrules_49_0::IIdentifier& id, const std::string& nummer);

 protected:
  // The identifier a header field is stored under.
  // A copy of everything but the values (see JVDDaten).
  JVDErklDaten(const JVDErklDaten& other, OhneWerte);
  virtual JVDIdentifier feldKennung(VorsatzFeld feld) const;
  std::string lese(VorsatzFeld feld) { return getWert(feldKennung(feld)); }
  void schreibe(VorsatzFeld feld, const std::string& text) { addWert(feldKennung(feld), text); }

 private:
  std::array<std::string, 7> weitereTexte_;
  Register privateKennnummern_;
  Register zweitesRegister_;
};

class JVDZErklDaten : public JVDErklDaten {
 public:
  JVDZErklDaten();
  ~JVDZErklDaten() override;

  using JVDDaten::getPfad;
  // The display path of the identifier, without the block path.
  std::string getPfad(const pellorrules_49_0::IIdentifier& id) override;
  void dump() override;
  // The value under "/Vorsatz/StNr" when OrdNrArt is exactly "S", else under
  // "/Vorsatz/Ordnungsbegriff".
  std::string getStNr() override;

 protected:
  JVDIdentifier feldKennung(VorsatzFeld feld) const override;

 private:
  std::array<JVDIdentifier, kVorsatzFelder> kennungen_;
  JVDIdentifier ordnungsbegriff_;
  std::array<std::string, 7> weitereTexte_;
};

}  // namespace vemo::jvd2
