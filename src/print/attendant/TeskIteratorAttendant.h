#pragma once
// The declaration's iterator attendant: the basic attendant's field context plus the
// labels by state of the church-tax and chamber fields Kz64, Kz68 and Kz70.
#include "print/attendant/BasicIteratorAttendant.h"

namespace vemo::tesk {

class TeskIteratorAttendant : public vemo::print2::BasicIteratorAttendant {
 public:
  ~TeskIteratorAttendant() override = default;
  void onField(vemo::print2::FormatState* state, vemo::print2::BaseObject* value,
               vemo::print2::DataField* field) override;
};

}  // namespace vemo::tesk
