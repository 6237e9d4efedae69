/*
 * Builds the pipeline of checks for a transfer, together with the identifiers of the fields that
 * some checks read. The constructor first adds steps for the whole transfer, then a single loop
 * step that owns the steps for each payload block, and last the step for the receiver. The year in
 * the metadata decides which version text is expected and whether the payload's type is checked;
 * run in the header then works on the finished list.
 */
#include "plugin/TeskProcessingSteps.h"

#include <boost/any.hpp>

#include "engine/iface/IMetaDatenartVZApp.h"
#include "plugin/steps/BlockChecks.h"
#include "plugin/steps/JvdValidator.h"
#include "plugin/steps/ReceiverSteps.h"
#include "plugin/steps/TransferChecks.h"
#include "util/TextUtil.h"

namespace vemo::tesk {

using namespace vemo::jvd2;

jvd2::JVDIdentifier jahrIdentifier() {
  return JVDIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr", true);
}
jvd2::JVDIdentifier steuernummerIdentifier() {
  return JVDIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen/Steuernummer", true);
}
jvd2::JVDIdentifier kz09Identifier() { return JVDIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz09", true); }

TeskProcessingSteps::TeskProcessingSteps(pellorrules_49_0::IKqValidator& validator, const std::string& transferName,
                                         const DataProcessingInfo& info)
    : steps_(std::make_unique<ProcessingSteps>(transferName + "-Verarbeitung")) {
  pellorrules_49_0::IMetaDatenartVZApp& meta = *validator.getMeta();
  const std::string jahrText = boost::any_cast<const std::string&>(meta.getWert("VZ"));
  // The number serves only the comparison with 2021; the expected version is built from jahrText
  // as it stands. If no digits are left, std::stoi throws and no pipeline comes into being.
  const int jahr = std::stoi(vemo::util::digitsOnly(jahrText));

  steps_->add(std::make_unique<CheckMaxNumSammeldaten>(info, 0));
  steps_->add(std::make_unique<CheckNutzdatenTickets>());
  steps_->add(std::make_unique<CheckPrintWriteAccess>());
  // The comparisons are gathered in their own list, each with its own result code. A new one must
  // be added before the list is moved into CheckSammeldaten, as the pointer is null afterwards.
  auto comparisons = std::make_unique<NutzdatenComparisons>("Tesk-Sammeldaten-Vergleich");
  comparisons->add(std::make_unique<CompareBundesland>(kRcBundeslaenderVerschieden));
  comparisons->add(std::make_unique<CompareContent>("NutzdatenHeader/@version", &JVDDaten::getHeaderVersion,
                                                    kRcHeaderVersionenVerschieden));
  comparisons->add(std::make_unique<CompareFeldwert>(jahrIdentifier(), kRcJahreVerschieden));
  steps_->add(std::make_unique<CheckSammeldaten>(std::move(comparisons)));

  auto perBlock = std::make_unique<NutzdatenProcessingSteps>();
  perBlock->add(std::make_unique<CheckNdhZusatzInfo>());
  perBlock->add(std::make_unique<CheckDoviDaten>(meta));
  const bool ab2021 = jahr >= 2021;
  // For the year text "2021" the expected version is "2021", for "2020" it is "202001". The
  // message is chosen by the same flag, so text and check must change together.
  perBlock->add(std::make_unique<CheckContent>(
      "nutzdatenVersion", &JVDDaten::getNutzdatenVersion, ab2021 ? jahrText : jahrText + "01", 170,
      ab2021 ? "Element Anmeldungssteuern Attribut version: gueltige Notation: yyyy. Das Jahr yyyy muss der "
               "Jahresangabe im Steuerfallabschnitt entsprechen."
             : "Element Anmeldungssteuern Attribut version: gueltige Notation: yyyy01. Das Jahr yyyy muss der "
               "Jahresangabe im Steuerfallabschnitt entsprechen."));
  // "Datenart" is read from the metadata only for years before 2021, so a value that is not a text
  // stops the construction only for those years.
  if (!ab2021)
    perBlock->add(std::make_unique<CheckContent>(
        "nutzdatenArt", &JVDDaten::getNutzdatenArt, boost::any_cast<const std::string&>(meta.getWert("Datenart")),
        150,
        "Die im Attribut 'art' des Elements 'Anmeldungssteuern' angegebene Anmeldesteuerart passt nicht zur Datenart "
        "im Transferheader."));
  perBlock->add(
      std::make_unique<CheckContent>("EmpfaengerId", &JVDDaten::getEmpfaengerId, "F", kRcFalscheEmpfaengerart));
  perBlock->add(std::make_unique<CheckStNr>(steuernummerIdentifier()));
  perBlock->add(std::make_unique<CheckEingefuegtKennzeichen>(meta));
  perBlock->add(std::make_unique<JvdValidator>(validator, true));
  perBlock->add(std::make_unique<AnreichernKennzahl09>(kz09Identifier()));
  perBlock->add(std::make_unique<CheckEmpfaenger>(info));
  // The loop step takes over perBlock here, so further steps for a block have to be added above
  // this line.
  steps_->add(std::make_unique<LoopNutzdaten>(std::move(perBlock)));
  steps_->add(std::make_unique<AnreichernEmpfaenger>());
}

}  // namespace vemo::tesk
