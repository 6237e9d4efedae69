/*
 * Holds the texts by which formal errors and predefined field types are identified, as inline
 * constants that all including units share. The texts themselves matter, not just the C++ names:
 * recordFormalError passes the key on to the result sink, and DefaultFehlerLookup finds verifier
 * texts by an exact, case-sensitive match with the errorKey of the error-text document. Changing a
 * value here without the matching document row makes that lookup throw. Rows stored by formal
 * error number do not keep their key, so their texts are found by number only.
 */
#pragma once
// The error keys of formal errors and the names of the predefined field types, each held once
// as a process-wide constant text.
#include <string>

namespace pellorrules_49_0 {

// Rule path under which every formal error is recorded (not an error key).
inline const std::string REGELPFAD_FORMALE_PRUEFUNG = "formalePruefung";

namespace fehlerschluessel {
// Formal check of a data item.
inline const std::string feldLeer = "feldLeer";
inline const std::string fuehrendesBlank = "fuehrendesBlank";
inline const std::string nachfolgendesBlank = "nachfolgendesBlank";
// The one error key that begins with a capital letter; comparisons are case-sensitive, so the
// spelling has to be kept.
inline const std::string ZeichenNichtImZeichensatz = "ZeichenNichtImZeichensatz";
inline const std::string wertZuLang = "wertZuLang";
inline const std::string feldUnbekannt = "feldUnbekannt";
inline const std::string falscheAnzahlIndices = "falscheAnzahlIndices";
inline const std::string zuKleineKontextnummer = "zuKleineKontextnummer";
inline const std::string zuGrosseKontextnummer = "zuGrosseKontextnummer";
inline const std::string zuKleineLfdNummer = "zuKleineLfdNummer";
inline const std::string zuGrosseLfdNummer = "zuGrosseLfdNummer";
inline const std::string zuKleineZeile = "zuKleineZeile";
inline const std::string zuGrosseZeile = "zuGrosseZeile";
inline const std::string keinUsbAngegeben = "keinUsbAngegeben";
inline const std::string usbAngegebenBeiMaxUsbNull = "usbAngegebenBeiMaxUsbNull";
inline const std::string zuGrosserUsb = "zuGrosserUsb";
inline const std::string zuKleinerUsb = "zuKleinerUsb";
// Text formats.
inline const std::string stringZuKurz = "stringZuKurz";
inline const std::string stringZuLang = "stringZuLang";
inline const std::string stringMitNewline = "stringMitNewline";
inline const std::string stringFalschesMuster = "stringFalschesMuster";
// Number and yes/no formats.
inline const std::string zahlMitPlus = "zahlMitPlus";
inline const std::string zahlMitVorzeichen = "zahlMitVorzeichen";
inline const std::string zahlNullEnthaeltVorzeichen = "zahlNullEnthaeltVorzeichen";
inline const std::string zahlFalscheAnzahlNachkommastellen = "zahlFalscheAnzahlNachkommastellen";
inline const std::string zahlHatDezimalTrenner = "zahlHatDezimalTrenner";
inline const std::string zahlHatFuehrendeNullen = "zahlHatFuehrendeNullen";
inline const std::string zahlIstNull = "zahlIstNull";
inline const std::string zahlHatUngueltigeZeichen = "zahlHatUngueltigeZeichen";
inline const std::string zahlOhneDezimalTrenner = "zahlOhneDezimalTrenner";
inline const std::string zahlZuvieleVorkommastellen = "zahlZuvieleVorkommastellen";
inline const std::string zahlZuGross = "zahlZuGross";
inline const std::string zahlZuKlein = "zahlZuKlein";
inline const std::string zahlZuKurz = "zahlZuKurz";
inline const std::string zahlZuLang = "zahlZuLang";
// Stands among the number keys without their "zahl" beginning, so the group cannot be recognized
// by a common prefix.
inline const std::string stelligkeitZuLang = "stelligkeitZuLang";
inline const std::string feldJaFalsch = "feldJaFalsch";
inline const std::string feldJaNeinFalsch = "feldJaNeinFalsch";
// Date formats.
inline const std::string datumFormatFalsch = "datumFormatFalsch";
inline const std::string datumFalsch = "datumFalsch";
// Range keys begin with "datumBereich", and so also with the "datum" of the single-date keys;
// telling the two apart takes the longer prefix or the whole key.
inline const std::string datumBereichFormatFalsch = "datumBereichFormatFalsch";
inline const std::string datumBereichTrennerFehlt = "datumBereichTrennerFehlt";
inline const std::string datumBereichNichtGueltig = "datumBereichNichtGueltig";
inline const std::string datumBereichDatumFalsch = "datumBereichDatumFalsch";
// Predefined field types.
inline const std::string ungueltigeBIC = "ungueltigeBIC";
inline const std::string ungueltigeBundesfinanzamtsnummer = "ungueltigeBundesfinanzamtsnummer";
inline const std::string ungueltigeBundessteuernummer = "ungueltigeBundessteuernummer";
inline const std::string ungueltigeDeutscheUStIDNr = "ungueltigeDeutscheUStIDNr";
inline const std::string ungueltigeEmail = "ungueltigeEmail";
inline const std::string ungueltigeIBAN = "ungueltigeIBAN";
inline const std::string ungueltigeIDNummer = "ungueltigeIDNummer";
// recordFormalError compares with this text and answers 2 for it, 1 for every other key. It is
// also the one key of this group without the "ungueltig" beginning, so a test on that prefix would
// miss it.
inline const std::string testIDNummer = "testIDNummer";
inline const std::string ungueltigeSteuernummer = "ungueltigeSteuernummer";
// Written with "UStID", while the field type names below use "UStId"; the two spellings are
// different texts to any comparison.
inline const std::string ungueltigeUStIDNr = "ungueltigeUStIDNr";
inline const std::string ungueltigeWirtschaftsIdentifikationsnummer = "ungueltigeWirtschaftsIdentifikationsnummer";
inline const std::string ungueltigesDatumMMJJ = "ungueltigesDatumMMJJ";
inline const std::string ungueltigesDatumTTMMJJ = "ungueltigesDatumTTMMJJ";
inline const std::string ungueltigesEinheitswertAktenzeichen = "ungueltigesEinheitswertAktenzeichen";
inline const std::string ungueltigesLaenderkuerzel = "ungueltigesLaenderkuerzel";
inline const std::string ungueltigesStrafAktenzeichen = "ungueltigesStrafAktenzeichen";
}  // namespace fehlerschluessel

// Names of the predefined field types (type factory and verifier registry).
namespace feldtypname {
// These names are separate from the error keys, and a key cannot be formed by putting a prefix
// before a name. "BIC" does lead to "ungueltigeBIC", but "IDNr" belongs beside
// "ungueltigeIDNummer" and "DATUM_MMJJ" beside "ungueltigesDatumMMJJ". Code that needs both has to
// name both constants.
inline const std::string BIC = "BIC";
inline const std::string Bundesfinanzamtsnummer = "Bundesfinanzamtsnummer";
inline const std::string Bundessteuernummer = "Bundessteuernummer";
inline const std::string DATUM_MMJJ = "DATUM_MMJJ";
inline const std::string DATUM_TTMMJJ = "DATUM_TTMMJJ";
// Begins with a small letter, unlike the other type names, and differs from the ending of
// ungueltigeDeutscheUStIDNr in two letters: "d" for "D" and "Id" for "ID".
inline const std::string deutscheUStIdNr = "deutscheUStIdNr";
inline const std::string EMail = "EMail";
inline const std::string EinheitswertAktenzeichen = "EinheitswertAktenzeichen";
inline const std::string IBAN = "IBAN";
inline const std::string IDNr = "IDNr";
inline const std::string Laenderkuerzel = "Laenderkuerzel";
inline const std::string Steuernummer = "Steuernummer";
inline const std::string StrafAktenzeichen = "StrafAktenzeichen";
inline const std::string UStIdNr = "UStIdNr";
inline const std::string WirtschaftsIdentifikationsnummer = "WirtschaftsIdentifikationsnummer";
}  // namespace feldtypname

}  // namespace pellorrules_49_0
