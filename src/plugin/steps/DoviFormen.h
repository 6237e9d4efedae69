#pragma once
// Forms of the receipt-reference data of a payload block: the receipt-reference id with its
// day number and check character, and the UUID form of a field's reference id.
#include <string>

namespace vemo::jvd2 {

// 32 characters: "rc", a day number 001..366, symbols of the 35-symbol alphabet (digits and
// lower-case letters without "l") and a check character over the first 31 characters.
bool checkDoviIdAlphabet(const std::string& doviId);

// True for a version-4 UUID of either case; otherwise false with the reason of the first
// failed test in reason.
bool checkUuidForm(const std::string& referenzId, std::string& reason);

}  // namespace vemo::jvd2
