/*
 * Sets up a request from its document and hands out control data in one of two interface forms,
 * both reading the same record.
 */
#include "HostAnfrage.h"

#include "Datenteil.h"

namespace tesk::host {

HostVerarbeitungsanfrage::HostVerarbeitungsanfrage(std::string dokument, bool mitKontrolldaten2)
    : dokument_(std::move(dokument)), mitKontrolldaten2_(mitKontrolldaten2) {
  // Reads the member because the parameter has already been moved from.
  satz_.kopf.name = leseDatenArt(dokument_);
}

HostVerarbeitungsanfrage::~HostVerarbeitungsanfrage() = default;

iface::IControlData* HostVerarbeitungsanfrage::getControlData() {
  if (mitKontrolldaten2_) return &kontrolldaten2_;
  return &kontrolldaten_;
}

void HostVerarbeitungsanfrage::setDatenTeilPosition(const char* start, uint32_t length) {
  datenTeilGesetzt_ = true;
  datenTeilAnfang_ = start;
  datenTeilLaenge_ = length;
}

}  // namespace tesk::host
