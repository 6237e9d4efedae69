#pragma once
// Code tables of the print: legal forms, religions and the labels by state of the
// church-tax and chamber fields Kz64, Kz68 and Kz70.
#include <string>

namespace vemo::print2 {

inline constexpr const char* kSchluesselUnbekannt = "Schlüssel unbekannt";

// Text of a legal-form key; "Schlüssel unbekannt" for a value that is not an integer text or
// not a key.
std::string rechtsformText(const std::string& value);

// Text of a religion key in the given assessment year; key "10" (free text) answers the empty
// text, its text comes from the free-text field (see freieReligionSegment).
std::string religionText(const std::string& key, int year);
// The text for key "10" when the free-text field is missing.
std::string sonstigeReligionText(int year);
// Last identifier segment of the free-text field that belongs to a religion field's segment;
// empty for a segment without one.
std::string freieReligionSegment(const std::string& segment);

// State number of a block: the tax-office number divided by 100 when the receiver kind is "F",
// else 0. Both texts are trimmed; a receiver that is not a number gives 0.
int landesNummer(const std::string& receiverKind, const std::string& receiver);

// Label of a Kz64, Kz68 or Kz70 field for the state number, with the year suffix; empty when the
// field or the state has none.
std::string kirchensteuerLabel(const std::string& identifier, int landesNummer);

}  // namespace vemo::print2
