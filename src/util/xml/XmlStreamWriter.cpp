/*
 * Builds XML text in call order and appends each piece at once to the output string. A start or
 * empty tag is first written without its closing bracket, so that attributes can still be added;
 * the next call that writes content, another tag or an end tag closes it. The public calls lead to
 * a few helpers for tags, attributes and escaping, which share the pending tag, the stack of open
 * names and the flags that steer line breaks.
 */
#include "util/xml/XmlStreamWriter.h"

namespace vemo::util::xml {

namespace {

// Quotes are replaced only for attribute values, which stand between double quotes; in text they
// stay as they are. So a"b<c becomes a"b&lt;c as text and a&quot;b&lt;c as an attribute value.
std::string escape(const std::string& text, bool attribute) {
  if (text.find_first_of(attribute ? "&<>\"" : "&<>") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (attribute) {
          out += "&quot;";
          break;
        }
        [[fallthrough]];
      default: out.push_back(c);
    }
  }
  return out;
}

// The search goes on behind each inserted text, so a replacement is not searched again. The text
// looked for must not be empty: it would be found at each position and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

}  // namespace

XmlStreamWriter::XmlStreamWriter(std::string& output, const std::string& encoding, bool indent)
    : encoding(encoding), output(&output), indent(indent) {}

void XmlStreamWriter::put(const std::string& text) {
  output->append(text);
  anythingWritten = true;
}

void XmlStreamWriter::closeOpenTag() {
  if (pendingTag == StartTag)
    put(">");
  else if (pendingTag == EmptyTag)
    put("/>");
  // Reset so that a second call adds no further bracket.
  pendingTag = NoTag;
}

// Until this writer has put something out there is no line break, so the document does not begin
// with an empty line.
void XmlStreamWriter::newLine() {
  if (indent && anythingWritten) put("\r\n");
}

void XmlStreamWriter::writeIndent() {
  if (indent && anythingWritten) put(std::string(openElements.size(), '\t'));
}

void XmlStreamWriter::writeDefaultNamespaceOnce() {
  if (!defaultNamespaceWritten && !defaultNamespace.empty()) attributeText("xmlns", defaultNamespace);
  // Set even when no default namespace is known, so one given after the first tag is no longer
  // declared automatically.
  defaultNamespaceWritten = true;
}

std::string XmlStreamWriter::qualify(const std::string& prefix, const std::string& name) {
  return prefix.empty() ? name : prefix + ":" + name;
}

std::string XmlStreamWriter::prefixOf(const std::string& namespaceUri) const {
  // An empty URI equals an unset default namespace and so gives no prefix instead of an exception.
  if (namespaceUri == defaultNamespace) return std::string();
  const auto it = prefixes.find(namespaceUri);
  if (it == prefixes.end() || it->second.empty()) throw XmlStreamWriterException("Namensraum nicht gefunden");
  return it->second;
}

void XmlStreamWriter::writeStartDocument(const std::string& version) {
  writeProcessingInstruction("xml", "version=\"" + version + "\" encoding=\"" + encoding + "\"");
}

void XmlStreamWriter::writeEndDocument() {
  // Needed when the root is an empty element: it is not on the stack, so the loop alone would
  // leave its tag unfinished.
  closeOpenTag();
  while (!openElements.empty()) writeEndElement();
}

void XmlStreamWriter::startTag(const std::string& qualifiedName) {
  closeOpenTag();
  newLine();
  // Comes before the push, so the number of tabs is the number of enclosing elements: none for the
  // root, one for its children.
  writeIndent();
  put("<" + qualifiedName);
  // Must be set before the namespace is written, because attributeText throws while no tag is
  // pending.
  pendingTag = StartTag;
  openElements.push_back(qualifiedName);
  writeDefaultNamespaceOnce();
  lastWasEndOrEmpty = false;
}

// The stack is left alone because no end tag follows. Callers must run closeOpenTag first, as
// setting pendingTag here would lose the bracket still owed to the previous tag.
void XmlStreamWriter::emptyTag(const std::string& qualifiedName) {
  newLine();
  writeIndent();
  put("<" + qualifiedName);
  pendingTag = EmptyTag;
  writeDefaultNamespaceOnce();
  lastWasEndOrEmpty = true;
}

void XmlStreamWriter::writeStartElement(const std::string& name) { startTag(name); }

void XmlStreamWriter::writeStartElement(const std::string& prefix, const std::string& name,
                                        const std::string& namespaceUri) {
  startTag(prefix + ":" + name);
}

void XmlStreamWriter::writeStartElement(const std::string& namespaceUri, const std::string& name) {
  // Looked up before startTag, so an unknown namespace throws with nothing written and the
  // previous tag still open for attributes.
  const std::string prefix = prefixOf(namespaceUri);
  startTag(qualify(prefix, name));
}

void XmlStreamWriter::writeEmptyElement(const std::string& name) {
  closeOpenTag();
  emptyTag(name);
}

void XmlStreamWriter::writeEmptyElement(const std::string& namespaceUri, const std::string& name) {
  closeOpenTag();
  emptyTag(qualify(prefixOf(namespaceUri), name));
}

void XmlStreamWriter::writeEmptyElement(const std::string& prefix, const std::string& namespaceUri,
                                        const std::string& name) {
  closeOpenTag();
  emptyTag(qualify(prefix, name));
}

void XmlStreamWriter::writeEndElement() {
  closeOpenTag();
  if (openElements.empty())
    throw XmlStreamWriterException("Fehler beim schreiben eines Elementendes: Es gibt kein offenes Element.");
  const std::string name = openElements.back();
  // Popped before the indent is written, so the end tag gets as many tabs as its start tag.
  openElements.pop_back();
  // False straight after a start tag, so an element holding only text keeps its end tag on the
  // same line and no blanks are mixed into its text.
  if (lastWasEndOrEmpty) {
    newLine();
    writeIndent();
  }
  put("</" + name + ">");
  lastWasEndOrEmpty = true;
}

void XmlStreamWriter::writeTextElement(const std::string& name, const std::string& text) {
  if (text.empty()) {
    writeEmptyElement(name);
    return;
  }
  writeStartElement(name);
  writeCharacters(text);
  writeEndElement();
}

void XmlStreamWriter::writeTextElement(const std::string& namespaceUri, const std::string& name,
                                       const std::string& text) {
  if (text.empty()) {
    writeEmptyElement(namespaceUri, name);
    return;
  }
  writeStartElement(namespaceUri, name);
  writeCharacters(text);
  writeEndElement();
}

void XmlStreamWriter::writeTextElementIfNotEmpty(const std::string& name, const std::string& text) {
  if (!text.empty()) writeTextElement(name, text);
}

void XmlStreamWriter::writeTextElementIfNotEmpty(const std::string& namespaceUri, const std::string& name,
                                                 const std::string& text) {
  if (!text.empty()) writeTextElement(namespaceUri, name, text);
}

void XmlStreamWriter::attributeText(const std::string& qualifiedName, const std::string& value) {
  // Passes for start and empty tags alike, until content or another tag has closed them.
  if (pendingTag == NoTag)
    throw XmlStreamWriterException("Kann Attribut nicht schreiben, weil kein aktuelles Element vorhanden ist");
  put(" " + qualifiedName + "=\"" + escape(value, true) + "\"");
}

void XmlStreamWriter::writeAttribute(const std::string& name, const std::string& value) {
  attributeText(name, value);
}

void XmlStreamWriter::writeAttribute(const std::string& namespaceUri, const std::string& name,
                                     const std::string& value) {
  attributeText(qualify(prefixOf(namespaceUri), name), value);
}

void XmlStreamWriter::writeAttribute(const std::string& prefix, const std::string& namespaceUri,
                                     const std::string& name, const std::string& value) {
  attributeText(prefix + ":" + name, value);
}

void XmlStreamWriter::writeDefaultNamespaceAttribute(const std::string& uri) { attributeText("xmlns", uri); }

void XmlStreamWriter::writeNamespace(const std::string& prefix, const std::string& uri) {
  attributeText("xmlns:" + prefix, uri);
}

void XmlStreamWriter::writeCharacters(const std::string& text) {
  closeOpenTag();
  put(escape(text, false));
}

void XmlStreamWriter::writeCData(const std::string& text) {
  closeOpenTag();
  std::string out = "<![CDATA[";
  std::size_t start = 0;
  std::size_t pos = 0;
  // The end mark may not occur inside a section, so it is split over two: "a]]>b" is cut after
  // "a]]" and becomes <![CDATA[a]]]]><![CDATA[>b]]>.
  while ((pos = text.find("]]>", start)) != std::string::npos) {
    out.append(text, start, pos + 2 - start);
    out += "]]><![CDATA[";
    start = pos + 2;
  }
  out.append(text, start, std::string::npos);
  out += "]]>";
  put(out);
}

void XmlStreamWriter::writeComment(const std::string& text) {
  closeOpenTag();
  // "-->" is defused as "--&gt;"; further, a comment may hold no "--" and may not end with "-",
  // so dashes in a row are parted by a blank to keep the document well-formed.
  std::string body = replaceAll(text, "-->", "--&gt;");
  // Searching on from pos + 1 also catches longer runs: "---" turns into "- --", then "- - -", and
  // the next step adds a blank behind the last dash.
  for (std::size_t pos = body.find("--"); pos != std::string::npos; pos = body.find("--", pos + 1))
    body.insert(pos + 1, " ");
  if (!body.empty() && body.back() == '-') body.push_back(' ');
  put("<!--" + body + "-->");
}

void XmlStreamWriter::writeProcessingInstruction(const std::string& target, const std::string& data) {
  closeOpenTag();
  newLine();
  writeIndent();
  if (data.empty())
    put("<?" + target + "?>");
  else
    put("<?" + target + " " + replaceAll(data, "?>", "?&gt;") + "?>");
}

void XmlStreamWriter::writeDTD(const std::string& text) {
  closeOpenTag();
  put("<!DOCTYPE " + text + ">");
}

// Nothing is escaped, and elements opened in the text do not reach the stack, so the caller must
// close them in raw text too.
void XmlStreamWriter::writeRaw(const std::string& text) {
  closeOpenTag();
  put(text);
}

}  // namespace vemo::util::xml
