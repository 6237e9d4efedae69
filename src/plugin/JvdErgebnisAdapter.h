#pragma once
// The runtime's result sink towards the host: every error and hint of a check becomes a result
// message of the host (ticket, field path and indexes, metadata of the field and of its
// enclosing groups, rule, message id, text), handed to the host's result sink and counted.
#include <functional>
#include <memory>
#include <string>

#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/iface/Interfaces.h"
#include "plugin/iface/IControlData.h"
#include "plugin/iface/IResultSink.h"

namespace vemo::jvd2 {

class JvdErgebnisAdapter : public pellorrules_49_0::IErgebnis {
 public:
  // Makes the view of the data that the messages are filled from.
  using Ansicht = std::function<std::unique_ptr<pellorrules_49_0::IDaten>()>;

  // The messages are filled from data, or from the view that `ansicht` makes of them when it is
  // given: made when the first message is filled, so that a check without findings needs none.
  JvdErgebnisAdapter(plugin2::iface::IControlData& controlData, pellorrules_49_0::IDaten& data,
                     pellorrules_49_0::IMetaDatenartVZApp& meta, plugin2::iface::IResultSink& sink,
                     Ansicht ansicht = nullptr);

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

  // The data or their view, made on first use.
  pellorrules_49_0::IDaten& daten();

  bool pathWithIndexes_;
  bool testCase_;
  pellorrules_49_0::IDaten& data_;
  Ansicht ansicht_;
  std::unique_ptr<pellorrules_49_0::IDaten> view_;
  plugin2::iface::IResultSink& sink_;
  int hintCount_ = 0;
  int errorCount_ = 0;
  pellorrules_49_0::IMetaDatenartVZApp& meta_;
};

}  // namespace vemo::jvd2
