#pragma once
// Symbols of the module are hidden by default. Interfaces whose objects cross the module
// boundary carry TESK_IFACE so that their type information is one across module, host and
// tests; the module's exports carry TESK_EXPORT.
#define TESK_IFACE __attribute__((visibility("default")))
#define TESK_EXPORT __attribute__((visibility("default")))
