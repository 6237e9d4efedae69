#pragma once
// The select-list service (service type 1): the permitted values of the declaration's fields of
// open enumeration type, as an XML answer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/iface/Interfaces.h"
#include "plugin/BasePluginService.h"
#include "plugin/iface/IPluginServices.h"
#include "util/xml/XmlStreamWriter.h"

namespace vemo::jvd2 {

// Collects the lists of one call and writes them, in field-name order, as one document appended
// to the output text.
class SelectListAnswerWriter {
 public:
  explicit SelectListAnswerWriter(std::string& output);
  // A field already present keeps its first list.
  void add(const std::string& field, const std::vector<std::string>& values);
  // Writes the document when at least one list was added (nothing otherwise), then forgets the
  // lists.
  void finish();

 private:
  util::xml::XmlStreamWriter writer_;
  std::map<std::string, std::vector<std::string>> lists_;
};

class SelectListService : public BasePluginService<plugin2::iface::ISelectListService> {
 public:
  SelectListService(pellorrules_49_0::IKqValidator& validator, std::unique_ptr<plugin2::iface::IHostContext> host);
  // Over metadata of the caller's choice (not owned).
  SelectListService(const pellorrules_49_0::IMetaDatenartVZApp* meta,
                    std::unique_ptr<plugin2::iface::IHostContext> host)
      : BasePluginService(std::move(host)), meta_(meta) {}

  // The lists of one field, or of every field for an empty name; 0 when something was written,
  // 610001008 when there is nothing to answer, 610001032 on an internal failure.
  int32_t getSelectList(const std::string& field, std::string& answer) override;

 private:
  int32_t collect(const std::string& field, SelectListAnswerWriter& writer);

  const pellorrules_49_0::IMetaDatenartVZApp* meta_;
};

}  // namespace vemo::jvd2
