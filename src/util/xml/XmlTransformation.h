#pragma once
// Copies an XML text while replacing the content of the elements that registered XPaths select with
// the result of a transformation function (a variant of the result-set reader).
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vemo::util::xml {

class ITransformationFunction {
 public:
  virtual ~ITransformationFunction() = default;
  virtual std::string apply(const std::string& content) = 0;
};

// Returns its text whatever it is given.
class StaticTransformationFunction : public ITransformationFunction {
 public:
  explicit StaticTransformationFunction(std::string text) : text(std::move(text)) {}
  std::string apply(const std::string&) override { return text; }

 private:
  std::string text;
};

class TransformationRegistry {
 public:
  using Positions = std::vector<std::pair<std::size_t, std::size_t>>;  // (output position, length)
  struct Entry {
    std::string xpath;
    ITransformationFunction* function;  // not owned
    Positions positions;
  };

  TransformationRegistry() = default;
  TransformationRegistry(const TransformationRegistry&) = delete;
  TransformationRegistry& operator=(const TransformationRegistry&) = delete;

  std::size_t addStaticTransformation(const std::string& xpath, const std::string& text);
  // The function must outlive the registry's use.
  std::size_t addTransformation(const std::string& xpath, ITransformationFunction* function);
  Positions getPositions(const std::string& xpath) const;
  Positions getPositions(std::size_t index) const;

  std::vector<Entry>& entries() { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<ITransformationFunction>> owned_;
};

// Replaces the content of every element the XPath selects by the text; throws std::runtime_error
// when the document cannot be read.
std::string transformXml(const std::string& document, const std::string& xpath, const std::string& replacement);

}  // namespace vemo::util::xml
