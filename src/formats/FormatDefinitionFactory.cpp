/*
 * Creates the format object for a numeric type code, which also decides which member of the
 * parameter record is read; code and record must therefore belong together. The object comes from
 * new and passes to the caller, who has to delete it. A null record or an unknown code gives null,
 * so the result needs a check.
 */
#include <stdexcept>

#include "engine/meta/MetaDatenartVZApp.h"
#include "formats/FormatDefinitionDatum.h"
#include "formats/FormatDefinitionJaNein.h"
#include "formats/FormatDefinitionString.h"
#include "formats/FormatDefinitionVordefiniert.h"
#include "formats/FormatDefinitionZahl.h"
#include "formats/IFormatDefinition.h"

namespace pellorrules_49_0 {

IFormatDefinition* createFormatDefinition(int typCode, const FormatParameter* p, MetaDatenartVZApp* metaDatenart) {
  if (p == nullptr) return nullptr;
  switch (typCode) {
    case 0: return new FormatDefinitionZahl(p->zahl);
    case 1: return new FormatDefinitionString(p->string);
    case 2: return new FormatDefinitionDatum(p->datum);
    case 3: return new FormatDefinitionDatumBereich(p->datumBereich);
    case 4: return new FormatDefinitionJa(p->ja);
    case 5: return new FormatDefinitionJaNein(p->jaNein);
    case 6: return new FormatDefinitionVordefiniert(p->vordefiniert);
    case 7: return new FormatDefinitionString(p->enumeration);
    case 8: return new FormatDefinitionString(p->nichtAbgeschlosseneEnumeration);
    case 9:
      // Only this kind reads from the table cache, so metaDatenart may be null for the other
      // codes. Here a null is reported by exception, unlike an unknown code.
      if (metaDatenart == nullptr) {
        throw std::runtime_error("createFormatDefinition: a display-table enumeration needs the declaration's metadata");
      }
      return new FormatDefinitionString(p->anzeigeTabelle, *metaDatenart->getTableCache());
    default: return nullptr;
  }
}

}  // namespace pellorrules_49_0
