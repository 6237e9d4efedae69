/*
 * Runs the result-set reader over a document with a registry of XPath and function pairs, so that
 * the reader fills an output string with the changed text. The registry must be filled before the
 * reader gets its address.
 */
#include "util/xml/XmlTransformation.h"

#include <stdexcept>

#include "util/xml/XmlResultSet.h"

namespace vemo::util::xml {

std::size_t TransformationRegistry::addStaticTransformation(const std::string& xpath, const std::string& text) {
  // The entry holds a bare pointer, so owned_ keeps the function alive; the heap object stays at
  // its address when owned_ grows.
  owned_.push_back(std::make_unique<StaticTransformationFunction>(text));
  return addTransformation(xpath, owned_.back().get());
}

std::size_t TransformationRegistry::addTransformation(const std::string& xpath, ITransformationFunction* function) {
  entries_.push_back(Entry{xpath, function, {}});
  return entries_.size() - 1;
}

TransformationRegistry::Positions TransformationRegistry::getPositions(const std::string& xpath) const {
  // An XPath registered twice answers with its first entry here; the later one is reached by its
  // index.
  for (const Entry& e : entries_)
    if (e.xpath == xpath) return e.positions;
  return {};
}

TransformationRegistry::Positions TransformationRegistry::getPositions(std::size_t index) const {
  return index < entries_.size() ? entries_[index].positions : Positions();
}

std::string transformXml(const std::string& document, const std::string& xpath, const std::string& replacement) {
  TransformationRegistry registry;
  registry.addStaticTransformation(xpath, replacement);
  std::string output;
  const XmlResultSet result = readXmlResultSet(document.data(), document.size(), XmlQuery(), std::string(), nullptr,
                                               std::string(), &registry, &output);
  if (result.hasError())
    throw std::runtime_error("Fehler beim Transformieren der XML-Daten (XPath: " + xpath +
                             "): " + result.getErrorMessage());
  return output;
}

}  // namespace vemo::util::xml
