#pragma once
// The runtime's result sink towards the host: every error and hint of a check becomes a result
// message of the host (ticket, field path and indexes, metadata of the field and of its
// enclosing groups, rule, message id, text), handed to the host's result sink and counted.
#include <string>

#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/iface/Interfaces.h"
#include "plugin/iface/IControlData.h"
#include "plugin/iface/IResultSink.h"

namespace vemo::jvd2 {

class JvdErgebnisAdapter : public pellorrules_49_0::IErgebnis {
 public:
  JvdErgebnisAdapter(plugin2::iface::IControlData& controlData, pellorrules_49_0::IDaten& data,
                     pellorrules_49_0::IMetaDatenartVZApp& meta, plugin2::iface::IResultSink& sink);

  // Information is not passed on.
  void addInfo(const std::string& regelPfad, const std::string& meldungsId, const pellorrules_49_0::IIdentifier& id,
               const std::string& text) override;
  void addHinweis(const std::string& regelPfad, const std::string& meldungsId,
                  const pellorrules_49_0::IIdentifier& id, const std::string& text) override;
  // A test identification number ("testIDNummer") is allowed in a test case: dropped there.
  void addFehler(const std::string& regelPfad, const std::string& meldungsId, const pellorrules_49_0::IIdentifier& id,
                 const std::string& text) override;
  int getAnzahlFehler() override { return errorCount_; }
  int getAnzahlHinweise() const { return hintCount_; }

 private:
  void fill(plugin2::iface::IResultMessage& message, const std::string& regelPfad, const std::string& meldungsId,
            const pellorrules_49_0::IIdentifier& id, const std::string& text);
  void send(bool fehler, const std::string& regelPfad, const std::string& meldungsId,
            const pellorrules_49_0::IIdentifier& id, const std::string& text);

  bool pathWithIndexes_;
  bool testCase_;
  pellorrules_49_0::IDaten& data_;
  plugin2::iface::IResultSink& sink_;
  int hintCount_ = 0;
  int errorCount_ = 0;
  pellorrules_49_0::IMetaDatenartVZApp& meta_;
};

}  // namespace vemo::jvd2
