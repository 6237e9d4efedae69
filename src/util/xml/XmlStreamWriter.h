/*
 * Holds the state that lets a document be written strictly forwards, without a tree in memory.
 * Prefixes and the default namespace are set first, then elements are opened, given their
 * attributes, filled and closed in that order. An attribute call after content throws, since its
 * tag is already closed.
 */
#pragma once
// Streaming XML writer: appends a document piece by piece to a caller-owned text, with escaping per
// context, optional indentation (TABs, CR LF), an element stack and namespace prefixes.
#include <deque>
#include <map>
#include <stdexcept>
#include <string>

namespace vemo::util::xml {

// Thrown for a namespace without a usable prefix, an attribute with no tag pending, and an end tag
// with no open element.
class XmlStreamWriterException : public std::runtime_error {
 public:
  explicit XmlStreamWriterException(const std::string& message) : std::runtime_error(message) {}
};

class XmlStreamWriter {
 public:
  // `output` must outlive the writer.
  XmlStreamWriter(std::string& output, const std::string& encoding, bool indent);

  void setDefaultNamespace(const std::string& uri) { defaultNamespace = uri; }
  // Only feeds the lookup by URI and writes nothing; the declaration itself comes from
  // writeNamespace. A second prefix for the same URI replaces the first.
  void setPrefix(const std::string& prefix, const std::string& namespaceUri) { prefixes[namespaceUri] = prefix; }
  // Passing true before the first element keeps the automatic xmlns attribute out of it.
  void setDefaultNamespaceWritten(bool written) { defaultNamespaceWritten = written; }

  void writeStartDocument(const std::string& version = "1.0");
  void writeEndDocument();

  void writeStartElement(const std::string& name);
  void writeStartElement(const std::string& prefix, const std::string& name, const std::string& namespaceUri);
  // With two texts the namespace comes first, then the name.
  void writeStartElement(const std::string& namespaceUri, const std::string& name);
  void writeEmptyElement(const std::string& name);
  void writeEmptyElement(const std::string& namespaceUri, const std::string& name);
  // The name comes last here, while the start element overload with a prefix takes it second; all
  // are strings, so a mix-up still compiles.
  void writeEmptyElement(const std::string& prefix, const std::string& namespaceUri, const std::string& name);
  void writeEndElement();

  void writeTextElement(const std::string& name, const std::string& text);
  void writeTextElement(const std::string& namespaceUri, const std::string& name, const std::string& text);
  void writeTextElementIfNotEmpty(const std::string& name, const std::string& text);
  void writeTextElementIfNotEmpty(const std::string& namespaceUri, const std::string& name, const std::string& text);

  void writeAttribute(const std::string& name, const std::string& value);
  void writeAttribute(const std::string& namespaceUri, const std::string& name, const std::string& value);
  void writeAttribute(const std::string& prefix, const std::string& namespaceUri, const std::string& name,
                      const std::string& value);
  void writeDefaultNamespaceAttribute(const std::string& uri);
  void writeNamespace(const std::string& prefix, const std::string& uri);

  void writeCharacters(const std::string& text);
  void writeCData(const std::string& text);
  void writeComment(const std::string& text);
  void writeProcessingInstruction(const std::string& target, const std::string& data = std::string());
  void writeDTD(const std::string& text);
  void writeRaw(const std::string& text);

  // Empty elements are not counted, as they never join the stack.
  std::size_t depth() const { return openElements.size(); }

 private:
  // Tells which bracket the last tag still needs: none, "/>" or ">".
  enum PendingTag { NoTag = 0, EmptyTag = 1, StartTag = 2 };

  void put(const std::string& text);
  void closeOpenTag();
  void newLine();
  void writeIndent();
  void writeDefaultNamespaceOnce();
  void startTag(const std::string& qualifiedName);
  void emptyTag(const std::string& qualifiedName);
  void attributeText(const std::string& qualifiedName, const std::string& value);
  std::string prefixOf(const std::string& namespaceUri) const;
  static std::string qualify(const std::string& prefix, const std::string& name);

  std::string encoding;
  std::string* output;
  // Qualified names, innermost at the back, so end tags repeat the prefix exactly as it was
  // opened.
  std::deque<std::string> openElements;
  std::map<std::string, std::string> prefixes;
  std::string defaultNamespace;
  bool defaultNamespaceWritten = false;
  PendingTag pendingTag = NoTag;
  bool indent;
  bool anythingWritten = false;
  // Decides whether the next end tag goes on its own line.
  bool lastWasEndOrEmpty = false;
};

}  // namespace vemo::util::xml
