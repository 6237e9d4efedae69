#pragma once
// The receiver of a block and the fields that depend on it: the tax number against the tax
// office, field Kz 09 against the vendor of the transfer (with its fill-in), the receiver
// against the kind the service expects, and the receiver of the transfer header.
#include <cstdint>
#include <string>

#include "plugin/steps/TransferChecks.h"

namespace vemo::jvd2 {

class CheckStNr : public INutzdatenProcessingStep {
 public:
  explicit CheckStNr(const JVDIdentifier& steuernummer) : steuernummer_(steuernummer) {}
  int32_t run(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
              iface::IResultSink* sink) override;

 private:
  JVDIdentifier steuernummer_;
};

class AnreichernKennzahl09 : public INutzdatenProcessingStep {
 public:
  // The fill-in fields take the index list of the Kz 09 identifier, one index per level.
  explicit AnreichernKennzahl09(const JVDIdentifier& kz09);
  int32_t run(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
              iface::IResultSink* sink) override;

 private:
  JVDIdentifier kz09_;
  JVDIdentifier beraterName_;
  JVDIdentifier beraterBezeichnung_;
  JVDIdentifier beraterTelefon_;
  JVDIdentifier mandantName_;
};

class CheckEmpfaenger : public INutzdatenProcessingStep {
 public:
  explicit CheckEmpfaenger(const DataProcessingInfo& info) : expectedKind_(1, info.getValidReceiver()) {}
  int32_t run(iface::IControlData& controlData, JVDDaten& block, const processingContext& context,
              iface::IResultSink* sink) override;
  virtual int32_t checkEmpfaenger(const std::string& empfaenger, const std::string& empfaengerId,
                                  iface::IDefdaten& defdaten);

 private:
  std::string expectedKind_;
};

class AnreichernEmpfaenger : public IProcessingStep {
 public:
  int32_t run(iface::IProcessingRequest& request, const processingContext& context,
              iface::IResultSink* sink) override;
};

}  // namespace vemo::jvd2
